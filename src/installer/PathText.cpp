#include "installer/PathText.h"

namespace orvik::installer {

std::u16string ReplaceAll(std::u16string text, const std::u16string& what, const std::u16string& with) {
    if (what.empty())
        return text;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool IsAbsolutePath(const std::u16string& path) {
    const bool driveRooted = path.size() >= 3 && path[1] == u':' && path[2] == u'\\' &&
                             ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
    const bool unc = path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\' && path[2] != u'\\';
    return driveRooted || unc;
}

}  // namespace orvik::installer
