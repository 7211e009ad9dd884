/*
 * Turns a package description into a TPackage: TAuthoringParser reads it line by line into a
 * TAuthoredPackage, BuildSetupScript writes setup.ini from that, and LoadAuthoringFile pairs each
 * source with its entry name. Both take the names from EntryNameOf, so the i-th [FILES] line and
 * the i-th package entry always carry the same name. Each mistake is raised as EPackError through
 * the parser's Fail, which puts the shown path in front and, while lines are being read, the line
 * number too.
 */
#include "pack/AuthoringFile.h"

#include "installer/PackageIdentity.h"
#include "pack/FileBytes.h"
#include "pack/HostPath.h"
#include "pack/PackError.h"
#include "pack/ShownPath.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>

namespace orvik::pack {

namespace {

const std::u16string kArrow = u"=>";

// One accepted word and the number the installer is given for it; the order of a table is also the
// order its words are listed in in an error.
struct TChoice {
    std::u16string_view word;
    int value;
};
constexpr TChoice kIdes[] = {{u"kalvex", 0}, {u"nimbra", 1}, {u"either", 2}};
constexpr TChoice kKinds[] = {{u"plugin", 0}, {u"library", 1}, {u"support-files", 2}, {u"user-includes", 3}};

class TAuthoringParser {
public:
    explicit TAuthoringParser(const std::u16string& path) : path_(path), folder_(FolderOf(path)) {}

    TAuthoredPackage Parse(const std::string& bytes) {
        std::string_view text(bytes);
        // The UTF-8 byte order mark is dropped so that it does not stick to the first line's name.
        if (text.starts_with("\xEF\xBB\xBF"))
            text.remove_prefix(3);
        // Splits on newline only and also visits the text after the last newline: "a", newline,
        // "b" (size 3) gives "a", then "b", and start reaches 4, which ends the loop. A trailing
        // newline yields an empty last line, which ReadLine skips. Each pass advances lineNumber_.
        for (size_t start = 0; start <= text.size(); ++lineNumber_) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            ReadLine(Trim(FromUtf8(text.substr(start, end - start))));
            start = end + 1;
        }
        // Zero keeps Fail from citing a line, since the checks below concern the whole
        // description.
        lineNumber_ = 0;
        if (!title_ || !installTo_ || !installType_)
            Fail(u"the description needs a \"title:\", an \"ide:\" and a \"kind:\" line");
        if (files_.empty())
            Fail(u"the description names no file (\"file: SOURCE => DESTINATION\")");
        // An absent version becomes "1"; an absent id stays empty, which lets BuildSetupScript
        // make the AppId from the title.
        return {*title_, *installTo_, *installType_, files_, version_.value_or(u"1"), id_.value_or(u"")};
    }

private:
    static std::u16string FolderOf(const std::u16string& path) {
        size_t slash = path.find_last_of(u"\\/");
        return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
    }

    // Each line is split at its first colon, so a value such as a destination C:\x keeps its own
    // colons, and names are lowered to match in any ASCII case. file and descriptor may repeat and
    // keep their order; every other name is allowed once.
    void ReadLine(const std::u16string& line) {
        if (line.empty() || line.starts_with(u'#'))
            return;
        size_t colon = line.find(u':');
        if (colon == std::u16string::npos)
            Fail(u"expected \"name: value\"");
        std::u16string name = AsciiLower(Trim(line.substr(0, colon)));
        std::u16string value = Trim(line.substr(colon + 1));
        if (name == u"title")
            SetOnce(title_, ReadTitle(value), name);
        else if (name == u"ide")
            SetOnce(installTo_, Choose(value, kIdes), name);
        else if (name == u"kind")
            SetOnce(installType_, Choose(value, kKinds), name);
        else if (name == u"version")
            SetOnce(version_, value, name);
        else if (name == u"id")
            SetOnce(id_, ReadId(value), name);
        else if (name == u"file" || name == u"descriptor")
            files_.push_back(ReadFile(value, name == u"descriptor"));
        else
            Fail(u"unknown name \"" + name + u"\" (title, id, ide, kind, version, file or descriptor)");
    }

    // The installer names the package's list and its Apps & Features entry
    // after it, so it is taken only as it would be used.
    std::u16string ReadId(const std::u16string& value) {
        // IdentityFromText is the test: any text it would alter comes back different and is
        // refused.
        if (installer::IdentityFromText(value) != value)
            Fail(u"an id is up to 64 letters, digits, \".\", \"-\" and \"_\", such as Example.GraphicsLibrary");
        return value;
    }

    std::u16string ReadTitle(const std::u16string& value) {
        // The installer deletes every "Title=" from the title line.
        if (value.find(u"Title=") != std::u16string::npos)
            Fail(u"a title containing \"Title=\" would lose it in the installer");
        return value;
    }

    // Returns the number of the first entry SameTextAscii matches, so "library" in kKinds gives 1.
    // The word list grows during the scan, so on no match it holds every choice, such as "kalvex,
    // nimbra, either" for kIdes.
    template <size_t N>
    int Choose(const std::u16string& value, const TChoice (&choices)[N]) {
        std::u16string words;
        for (const TChoice& choice : choices) {
            if (SameTextAscii(value, choice.word))
                return choice.value;
            words += (words.empty() ? u"" : u", ") + std::u16string(choice.word);
        }
        Fail(u"\"" + value + u"\" is not one of " + words);
    }

    // "docs/a.chm => $PLUGIN$\a.chm" is split at its first arrow: source "docs/a.chm" goes to
    // SourcePath, and the destination is kept as written.
    TAuthoredFile ReadFile(const std::u16string& value, bool isDescriptor) {
        size_t arrow = value.find(kArrow);
        if (arrow == std::u16string::npos)
            Fail(u"expected \"SOURCE => DESTINATION\"");
        std::u16string source = Trim(value.substr(0, arrow));
        std::u16string destination = Trim(value.substr(arrow + kArrow.size()));
        if (source.empty() || destination.empty())
            Fail(u"both the source and the destination must be given");
        return {SourcePath(source), destination, isDescriptor};
    }

    // A relative source gets backslashes in place of slashes and the description's folder in
    // front: "docs/a.chm" beside C:\pkg\p.orvik becomes C:\pkg\docs\a.chm.
    std::u16string SourcePath(const std::u16string& source) const {
        std::string host = ToUtf8(source);
        if (FilesystemPath(host).is_absolute())
            return FromHostPath(host);
        std::u16string relative = source;
        for (char16_t& c : relative)
            c = c == u'/' ? u'\\' : c;
        return folder_ + relative;
    }

    template <typename T>
    void SetOnce(std::optional<T>& slot, T value, const std::u16string& name) {
        if (slot)
            Fail(u"\"" + name + u":\" is given twice");
        slot = std::move(value);
    }

    // Shifts only A to Z by 32, so a name with any other letters stays as written and then matches
    // no known name.
    static std::u16string AsciiLower(std::u16string text) {
        for (char16_t& c : text)
            c = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        return text;
    }

    [[noreturn]] void Fail(const std::u16string& message) const {
        std::u16string where = ShownPath(path_);
        if (lineNumber_ > 0)
            where += u":" + IntToStr(lineNumber_);
        throw EPackError(where + u": " + message);
    }

    std::u16string path_;
    std::u16string folder_;
    int lineNumber_ = 1;
    std::optional<std::u16string> title_;
    std::optional<int> installTo_;
    std::optional<int> installType_;
    std::optional<std::u16string> version_;
    std::optional<std::u16string> id_;
    std::vector<TAuthoredFile> files_;
};

// Counts from 1: index 0 gives "FILE_1.PKG".
std::string EntryNameOf(size_t index) { return "FILE_" + std::to_string(index + 1) + ".PKG"; }

}  // namespace

std::string BuildSetupScript(const TAuthoredPackage& package) {
    // The first section carries the keys packages have always carried; the
    // installer reads Title, AppId, version, InstallTo and InstallType from it.
    std::u16string text = u"[CONFIG]\r\nversion=" + package.version + u"\r\nheader=512\r\n";
    text += u"Title=" + package.title + u"\r\n";
    // Tells this package from every other also across versions and titles;
    // installers before it pass it over.
    text += u"AppId=" + (package.id.empty() ? installer::IdentityFromText(package.title) : package.id) + u"\r\n";
    text += u"InstallTo=" + IntToStr(package.installTo) + u"\r\n";
    text += u"InstallType=" + IntToStr(package.installType) + u"\r\n";
    text += u"Overwrite=1\r\nCheckForIDEs=1\r\nUninstall=1\r\nUninstallDate=1\r\n[FILES]\r\n";
    for (size_t i = 0; i < package.files.size(); ++i)
        text += FromUtf8(EntryNameOf(i)) + u"=" + package.files[i].destination + u"\r\n";
    // One character at or above 0x80 anywhere, whether in the title or in a destination, puts the
    // mark before the whole script.
    bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
    return ascii ? ToUtf8(text) : "\xEF\xBB\xBF" + ToUtf8(text);
}

// The package keeps the description's path and the generated script; its entries follow the
// description's file and descriptor lines in their order.
TPackage LoadAuthoringFile(const std::u16string& path) {
    TAuthoredPackage authored = TAuthoringParser(path).Parse(ReadFileBytes(path));
    TPackage package{path, BuildSetupScript(authored), {}};
    for (size_t i = 0; i < authored.files.size(); ++i)
        package.files.push_back({EntryNameOf(i), authored.files[i].source, authored.files[i].isDescriptor});
    return package;
}

}  // namespace orvik::pack
