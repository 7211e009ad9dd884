/*
 * Path and name tests on Windows path text, accepting both "\" and "/" as separators: full-path
 * checks, completing a current-drive path, taking the file name, replacing text, and telling a
 * plain file name from a reserved one.
 */
#include "installer/PathText.h"

#include "platform/FileSystem.h"

#include <array>
#include <string_view>

namespace orvik::installer {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

bool IsRootedOnCurrentDrive(const std::u16string& path) {
    // "\Tools" is rooted on the current drive; "\\server" is not.
    return !path.empty() && IsSeparator(path[0]) && (path.size() == 1 || !IsSeparator(path[1]));
}

std::u16string AsciiUpper(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return upper;
}

// Windows opens these names (with any extension, and with blanks before it)
// as devices in every folder.
bool IsDeviceName(const std::u16string& name) {
    // Only the part before the first dot counts, with trailing blanks dropped: "con .txt" gives
    // "CON".
    std::u16string_view base = std::u16string_view(name).substr(0, name.find(u'.'));
    while (!base.empty() && base.back() == u' ')
        base.remove_suffix(1);
    const std::u16string upper = AsciiUpper(base);
    static constexpr std::array<std::u16string_view, 6> kDevices = {u"CON", u"PRN",    u"AUX",
                                                                    u"NUL", u"CONIN$", u"CONOUT$"};
    for (std::u16string_view device : kDevices)
        if (upper == device)
            return true;
    // COM or LPT followed by one digit: "LPT1.log" is a device, "COM10" is not.
    const bool numbered = upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT"));
    return numbered && upper[3] >= u'0' && upper[3] <= u'9';
}

}  // namespace

std::u16string ReplaceAll(std::u16string text, const std::u16string& what, const std::u16string& with) {
    if (what.empty())
        return text;
    // The search resumes after the inserted text, so a replacement that contains `what` cannot
    // loop: "aa" with "a" to "aa" gives "aaaa".
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool IsFullPath(const std::u16string& path) {
    // "C:\x" is full; "C:x" is relative to that drive's current folder and is not.
    const bool driveRooted = path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && IsSeparator(path[2]);
    // A UNC path needs exactly two leading separators.
    const bool unc = path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
    return driveRooted || unc || IsRootedOnCurrentDrive(path);
}

std::u16string WithCurrentDrive(const std::u16string& path) {
    // Only a single-separator path gets the drive; every other path comes back unchanged.
    return IsRootedOnCurrentDrive(path) ? ExpandFileName(path) : path;
}

std::u16string FileNameOf(const std::u16string& path) {
    // A ":" also ends the folder part, so "C:file" gives "file".
    const size_t end = path.find_last_of(u"\\/:");
    return end == std::u16string::npos ? path : path.substr(end + 1);
}

bool IsPlainFileName(const std::u16string& name) {
    if (name == u"." || name == u".." || IsDeviceName(name))
        return false;
    for (char16_t c : name)
        if (c < 32 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos)
            return false;
    return true;
}

}  // namespace orvik::installer
