// GetFullPathNameW on Windows paths: relative names are taken against the
// current folder, "." and ".." segments and doubled separators are resolved.
#include "platform/FileSystem.h"

#include <vector>

namespace orvik {

namespace {

bool HasDrive(const std::u16string& path) { return path.size() >= 2 && path[1] == u':'; }

// The absolute form before segment resolution.
std::u16string Anchor(const std::u16string& path) {
    const std::u16string current = GetCurrentDir();
    if (path.starts_with(u"\\\\"))
        return path;
    if (HasDrive(path))
        return path.size() > 2 && path[2] == u'\\' ? path : path.substr(0, 2) + u"\\" + path.substr(2);
    if (path.starts_with(u'\\'))
        return current.substr(0, 2) + path;
    return current + (current.ends_with(u'\\') ? u"" : u"\\") + path;
}

}  // namespace

std::u16string ExpandFileName(const std::u16string& path) {
    if (path.empty())
        return path;
    std::u16string full = Anchor(path);
    for (auto& c : full)
        if (c == u'/')
            c = u'\\';
    // The root ("C:" or "\\server\share") is kept; segments after it resolve.
    const bool unc = full.starts_with(u"\\\\");
    size_t rootEnd = unc ? full.find(u'\\', full.find(u'\\', 2) + 1) : 2;
    if (rootEnd == std::u16string::npos)
        return full;
    std::vector<std::u16string> segments;
    size_t start = rootEnd + 1;
    for (size_t end = start; end <= full.size(); ++end) {
        if (end < full.size() && full[end] != u'\\')
            continue;
        const std::u16string segment = full.substr(start, end - start);
        if (segment == u"..") {
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != u".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::u16string result = full.substr(0, rootEnd);
    for (const auto& segment : segments)
        result += u"\\" + segment;
    const bool trailing = full.ends_with(u'\\') && !segments.empty();
    return segments.empty() || trailing ? result + u"\\" : result;
}

}  // namespace orvik
