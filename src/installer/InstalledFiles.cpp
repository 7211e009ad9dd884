/*
 * Writes and reads a package's list of installed files as "Name=value" text lines.
 * SaveInstalledPackage builds the whole text in memory, writes it under the list's path plus
 * ".new" and then renames it over the list. LoadInstalledPackage checks the heading line and
 * passes each line that holds an "=" to Take, which fills the fields by name. File lines go
 * through ParseFileLine. FileLine and ParseFileLine are the two halves of the "size crc path"
 * format, so a change to one must be matched in the other.
 */
#include "installer/InstalledFiles.h"

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"
#include "platform/Text.h"

#include <cstdlib>

namespace orvik::installer {

namespace {

constexpr const char16_t* kHeading = u"Orvik Packer installed files";

std::u16string FileLine(const TInstalledFile& file) {
    // Size in decimal, CRC-32 as eight zero-padded hex digits, then the path; e.g. size 1234 and
    // CRC 0x0A1B2C3D give "File=1234 0a1b2c3d C:\...".
    return Format(u"File=%d %.8x ", {file.Check.Size, file.Check.Crc}) + file.Path;
}

// "1234 0A1B2C3D path"; nothing when the line is damaged.
std::optional<TInstalledFile> ParseFileLine(const std::u16string& value) {
    // The path is everything after the second space, so a path that contains spaces still parses.
    const size_t sizeEnd = value.find(u' ');
    // With no first space there is no second one either, and the line is rejected below.
    const size_t crcEnd = sizeEnd == std::u16string::npos ? sizeEnd : value.find(u' ', sizeEnd + 1);
    // Fewer than two spaces, or nothing after the second one (an empty path), makes the line
    // damaged.
    if (crcEnd == std::u16string::npos || crcEnd + 1 >= value.size())
        return std::nullopt;
    const std::string size = ToUtf8(value.substr(0, sizeEnd));
    const std::string crc = ToUtf8(value.substr(sizeEnd + 1, crcEnd - sizeEnd - 1));
    char* sizeStop = nullptr;
    char* crcStop = nullptr;
    // Both numbers are parsed before they are checked. Each stop pointer must reach the terminator
    // for the field to count.
    TInstalledFile file{
        value.substr(crcEnd + 1),
        {std::strtoll(size.c_str(), &sizeStop, 10), static_cast<uint32_t>(std::strtoul(crc.c_str(), &crcStop, 16))}};
    // e.g. "12x 0A1B2C3D p" stops at "x" and is rejected, as is a CRC field that is not exactly
    // eight characters long.
    if (size.empty() || *sizeStop != '\0' || crc.size() != 8 || *crcStop != '\0')
        return std::nullopt;
    return file;
}

// Names it does not know are ignored. A repeated single-value name keeps its last value, while
// Record, Folder and File lines pile up in file order. A damaged File line is dropped without a
// word.
void Take(TInstalledPackage& package, const std::u16string& name, const std::u16string& value) {
    if (name == u"Identity")
        package.Identity = value;
    else if (name == u"Title")
        package.Title = value;
    else if (name == u"Version")
        package.Version = value;
    else if (name == u"Ide")
        package.Ide = value;
    else if (name == u"Uninstaller")
        package.Uninstaller = value;
    else if (name == u"Record")
        package.Records.push_back(value);
    else if (name == u"Folder")
        package.Folders.push_back(value);
    else if (name == u"File")
        if (std::optional<TInstalledFile> file = ParseFileLine(value))
            package.Files.push_back(std::move(*file));
}

}  // namespace

std::u16string InstalledListPath(const std::u16string& uninstallFolder, const std::u16string& identity) {
    // The uninstall folder must already end in "\", since the identity is appended directly.
    return uninstallFolder + identity + u".files";
}

void SaveInstalledPackage(const TInstalledPackage& package, const std::u16string& path) {
    // Lines end in CRLF; the single values come first, then every Record, Folder and File line in
    // the package's order.
    std::u16string text = std::u16string(kHeading) + u"\r\nIdentity=" + package.Identity + u"\r\nTitle=" +
                          package.Title + u"\r\nVersion=" + package.Version + u"\r\nIde=" + package.Ide +
                          u"\r\nUninstaller=" + package.Uninstaller + u"\r\n";
    for (const std::u16string& record : package.Records)
        text += u"Record=" + record + u"\r\n";
    for (const std::u16string& folder : package.Folders)
        text += u"Folder=" + folder + u"\r\n";
    for (const TInstalledFile& file : package.Files)
        text += FileLine(file) + u"\r\n";
    // UTF-8 with the byte order mark in front.
    const std::string bytes = "\xEF\xBB\xBF" + ToUtf8(text);
    const std::u16string partial = path + u".new";
    {
        // The inner block ends the stream before the rename, so the rename works on a closed,
        // fully written file.
        TFileStream out(partial, fmCreate);
        out.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    if (!RenameReplacing(partial, path)) {
        // The OS error is taken before DeleteFileAt, which could replace it. The list already in
        // place is left untouched.
        const uint32_t error = LastOSError();
        DeleteFileAt(partial);
        throw EInOutError(SysErrorMessage(error) + u" (" + path + u")", static_cast<int32_t>(error));
    }
}

std::optional<TInstalledPackage> LoadInstalledPackage(const std::u16string& path) {
    TStringList lines;
    try {
        // A missing or unreadable file ends in "nothing" rather than an error; only stream errors
        // are caught.
        lines.LoadFromFile(path);
    } catch (const EStreamError&) {
        return std::nullopt;
    }
    // The heading must be the exact first line; an empty file or any other text is not a list.
    if (lines.Count() == 0 || lines[0] != kHeading)
        return std::nullopt;
    TInstalledPackage package;
    for (const std::u16string& line : lines.Lines()) {
        // The split is at the first "=", so a value (such as a path) may itself contain "=". The
        // heading has no "=" and is skipped.
        const size_t equals = line.find(u'=');
        if (equals != std::u16string::npos)
            Take(package, line.substr(0, equals), line.substr(equals + 1));
    }
    return package;
}

}  // namespace orvik::installer
