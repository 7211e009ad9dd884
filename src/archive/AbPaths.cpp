// Path vocabulary of the archive machinery (Windows paths, 1-based positions
// where the routines speak of positions).
#include "archive/AbUtils.h"

namespace orvik {

namespace {

bool IsDelimiter(char16_t c) { return c == u'\\' || c == u':'; }

// Index just behind the last delimiter (0 when there is none).
size_t NameStart(std::u16string_view path) {
    // ':' counts as a delimiter too, so "C:a.txt" has the name part "a.txt".
    const size_t last = path.find_last_of(u"\\:");
    return last == std::u16string_view::npos ? 0 : last + 1;
}

}  // namespace

void BackslashSeparators(std::u16string& text) {
    for (char16_t& c : text)
        if (c == u'/')
            c = u'\\';
}

std::u16string AddFolderSeparator(const std::u16string& path) {
    if (path.empty())
        return path;
    const char16_t last = path.back();
    if (last == u'\\' || last == u':' || last == u'\0')
        return path;
    return path + u'\\';
}

std::u16string RemoveTrailingBackslash(const std::u16string& path) {
    return path.ends_with(u'\\') ? path.substr(0, path.size() - 1) : path;
}

int BeforeNthBackslash(std::u16string_view text, int n) {
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == u'\\' && ++seen == n)
            return static_cast<int>(i);
    return static_cast<int>(text.size());
}

TAbPathKind PathKindOf(std::u16string_view path) {
    // A ':' or a "\\" anywhere in the path makes it absolute.
    if (path.find(u':') != std::u16string_view::npos || path.find(u"\\\\") != std::u16string_view::npos)
        return TAbPathKind::pkAbsolute;
    if (path.find_first_of(u"\\/") != std::u16string_view::npos)
        return TAbPathKind::pkRelative;
    return TAbPathKind::pkNameOnly;
}

std::u16string PathPartOf(std::u16string_view path) { return std::u16string(path.substr(0, NameStart(path))); }

std::u16string NamePartOf(std::u16string_view path) { return std::u16string(path.substr(NameStart(path))); }

std::u16string FolderPartOf(std::u16string_view path) {
    std::u16string folder = PathPartOf(path);
    const size_t n = folder.size();
    // "\a\" gives "\a", while "C:\" and a lone "\" keep their backslash.
    if (n > 1 && folder[n - 1] == u'\\' && !IsDelimiter(folder[n - 2]))
        folder.pop_back();
    return folder;
}

void SplitFileSpec(std::u16string_view spec, std::u16string& drive, std::u16string& path, std::u16string& name) {
    std::u16string text(spec);
    BackslashSeparators(text);
    name = NamePartOf(text);
    path = PathPartOf(text);
    drive.clear();
    if (path.find(u"\\\\") != std::u16string::npos) {
        // For "\\srv\share\dir\x", the fourth backslash sits at index 10, which gives the drive
        // "\\srv\share" and the path "dir\".
        const size_t share = static_cast<size_t>(BeforeNthBackslash(path, 4));
        drive = path.substr(0, share);
        path.erase(0, std::min(path.size(), share + 1));
    } else if (const size_t colon = path.find(u':'); colon != std::u16string::npos) {
        drive = path.substr(0, colon + 1);
        path.erase(0, colon + 1);
        // "C:\dir\x" gives the drive "C:" and the path "dir\".
        if (path.starts_with(u'\\'))
            path.erase(0, 1);
    }
}

}  // namespace orvik
