// File services built on the OS-specific ones.
#include "platform/FileSystem.h"

#include "platform/Text.h"

namespace orvik {

bool ForceDirectories(const std::u16string& path) {
    std::u16string folder = path;
    while (folder.size() > 1 && folder.back() == u'\\')
        folder.pop_back();
    if (folder.empty())
        return false;
    if (DirectoryExists(folder))
        return true;
    const size_t parentEnd = folder.find_last_of(u'\\');
    if (parentEnd != std::u16string::npos && parentEnd > 0 && !ForceDirectories(folder.substr(0, parentEnd + 1)))
        return false;
    return CreateDir(folder) || DirectoryExists(folder);
}

// A host path as Wine shows it: "/x/y" is "Z:\x\y".
std::u16string FromHostPath(const std::string& hostPath) {
    std::u16string path = FromUtf8(hostPath);
    for (auto& c : path) {
#ifndef _WIN32
        if (c == u'\\')
            c = kHostBackslash;
#endif
        if (c == u'/')
            c = u'\\';
    }
    return path.starts_with(u'\\') && !path.starts_with(u"\\\\") ? u"Z:" + path : path;
}

}  // namespace orvik
