/*
 * Collects every problem that would make the installer misread a package or leave the archive
 * unusable, and does not stop at the first one. FindPackageProblems runs four passes into one
 * shared TProblems list, in this order: the script's encoding, the script as the installer reads
 * it, the entry names, and the source files. TScriptChecker parses the script once in its
 * constructor, and each of its checks uses that one reading. The finished list is moved out by
 * Take.
 */
#include "pack/PackageChecks.h"

#include "installer/PathText.h"
#include "pack/ScriptEncoding.h"
#include "pack/ScriptReading.h"
#include "pack/ShownPath.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <algorithm>
#include <string_view>

namespace orvik::pack {

namespace {

// The classic format's largest size (0xFFFFFFFF announces Zip64).
constexpr int64_t kLargestFile = 0xFFFFFFFE;

class TProblems {
public:
    void Add(std::u16string text) { list_.push_back(std::move(text)); }
    std::vector<std::u16string> Take() { return std::move(list_); }

private:
    std::vector<std::u16string> list_;
};

// Holds the script twice: as lines, for quoting in messages, and as the installer's reading of it.
// The constructor sets both, so Check can run right after construction.
class TScriptChecker {
public:
    TScriptChecker(const TPackage& package, TProblems& problems) : package_(package), problems_(problems) {
        script_.SetTextFromBytes(package.scriptBytes);
        reading_ = ReadScriptAsInstaller(script_);
    }

    void Check() {
        for (int line : reading_.skippedLines)
            AddAt(line, u"the key is shorter than 10 characters, so the installer skips this line");
        for (int line : reading_.unknownShorthandLines)
            AddAt(line, u"unknown shorthand; the installer would show \"Unknown shorthand please report\"");
        CheckFileCount();
        CheckDescriptors();
        CheckRoles();
    }

private:
    void AddAt(int lineNumber, const std::u16string& text) {
        problems_.Add(u"setup.ini line " + IntToStr(lineNumber) + u" \"" + Trim(script_[lineNumber - 1]) + u"\": " +
                      text);
    }

    // Descriptor lines do not count, so a [FILES] section whose only line is the descriptor is
    // reported.
    void CheckFileCount() {
        bool anyPackageFile = std::any_of(reading_.fileLines.begin(), reading_.fileLines.end(),
                                          [](const TScriptFileLine& line) { return !line.isDescriptor; });
        if (!anyPackageFile)
            problems_.Add(
                u"setup.ini names no package file under [FILES]; the installer would stop with "
                u"\"FILE COUNT ERROR\"");
    }

    void CheckDescriptors() {
        const TScriptFileLine* last = nullptr;
        for (const TScriptFileLine& line : reading_.fileLines) {
            if (!line.isDescriptor)
                continue;
            if (last)
                AddAt(last->lineNumber, u"a later descriptor line replaces this one");
            if (line.packageId.empty())
                AddAt(line.lineNumber, u"the descriptor's destination gives the package no name");
            else if (!installer::IsPlainFileName(line.packageId))
                AddAt(line.lineNumber, u"the descriptor's destination names the package \"" + line.packageId +
                                           u"\", which cannot be a file name; the installer would leave no "
                                           u"uninstall record");
            last = &line;
        }
    }

    // The script must say what the author meant each file to be.
    void CheckRoles() {
        // Entry names are matched against the script keys in UTF-8, and the first line with that
        // key is used. A file the reading does not list has no line to quote, so it is reported by
        // name only.
        for (const TPackageFile& file : package_.files) {
            auto read = std::find_if(reading_.fileLines.begin(), reading_.fileLines.end(),
                                     [&](const TScriptFileLine& line) { return ToUtf8(line.key) == file.entryName; });
            if (read == reading_.fileLines.end())
                problems_.Add(u"setup.ini has no line the installer reads for " + FromUtf8(file.entryName));
            else if (read->isDescriptor && !file.isDescriptor)
                AddAt(read->lineNumber,
                      u"the installer would take this package file for the plugin descriptor "
                      u"(the line contains \".mcpXXX\")");
            else if (!read->isDescriptor && file.isDescriptor)
                AddAt(read->lineNumber,
                      u"the installer would install the descriptor as a package file "
                      u"(a descriptor line must contain \".mcpXXX\")");
        }
    }

    const TPackage& package_;
    TProblems& problems_;
    TStringList script_;
    TScriptReading reading_;
};

// A bare name the extraction folder can hold on Windows as it is (Windows
// drops a final dot); ASCII, since the installer's reader decodes names by
// the system's code pages.
bool IsPlainEntryName(std::string_view name) {
    constexpr std::string_view kReserved = "\\/:*?\"<>|";
    // A byte at or below the space, or at 0x7F or above, fails whether char is signed or not. This
    // rules out blanks, control characters and every byte of a non-ASCII UTF-8 name.
    return !name.empty() && !name.ends_with('.') && std::all_of(name.begin(), name.end(), [&](char c) {
        return c > ' ' && c < 0x7F && kReserved.find(c) == std::string_view::npos;
    });
}

void CheckEntryNames(const TPackage& package, TProblems& problems) {
    // setup.ini goes first so that a package file named "SETUP.INI" is reported as a second copy
    // of the script entry.
    std::vector<std::string> names{kScriptEntryName};
    for (const TPackageFile& file : package.files)
        names.push_back(file.entryName);
    for (size_t i = 0; i < names.size(); ++i) {
        std::u16string name = FromUtf8(names[i]);
        if (!IsPlainEntryName(names[i]))
            problems.Add(u"\"" + name +
                         u"\" is not a plain file name (ASCII, no blanks, no final dot, none of \\ / : * ? \" < > |)");
        // Each name is compared only with the names before it, ignoring ASCII case. For "a.pkg",
        // "A.PKG", "a.pkg", the second and third are reported once each and the first is not
        // reported.
        bool seenBefore = std::any_of(names.begin(), names.begin() + i,
                                      [&](const std::string& other) { return SameTextAscii(FromUtf8(other), name); });
        if (seenBefore)
            problems.Add(u"the archive would hold \"" + name +
                         u"\" twice (names that differ only in case are one file on Windows)");
    }
}

void CheckSourceFiles(const TPackage& package, TProblems& problems) {
    for (const TPackageFile& file : package.files) {
        std::u16string shown = ShownPath(file.sourcePath);
        try {
            // Opening the source is the check that it exists and can be read. Any failure becomes
            // a problem line carrying the platform's message, and the remaining files are still
            // checked.
            TFileStream source(file.sourcePath, fmOpenRead | fmShareDenyWrite);
            if (source.Size() > kLargestFile)
                problems.Add(u"the source " + shown + u" has " + IntToStr(source.Size()) +
                             u" bytes; the ZIP format holds at most 4294967294");
        } catch (const Exception& e) {
            problems.Add(u"the source " + shown + u" cannot be read: " + e.Message());
        }
    }
}

}  // namespace

// The encoding problem heads the list. The passes never stop early, so one call reports
// everything.
std::vector<std::u16string> FindPackageProblems(const TPackage& package) {
    TProblems problems;
    if (std::optional<std::u16string> encoding = ScriptEncodingProblem(package))
        problems.Add(*encoding);
    TScriptChecker(package, problems).Check();
    CheckEntryNames(package, problems);
    CheckSourceFiles(package, problems);
    return problems.Take();
}

}  // namespace orvik::pack
