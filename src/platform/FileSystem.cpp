// File services built on the OS-specific ones.
#include "platform/FileSystem.h"

#include "platform/Text.h"

namespace orvik {

// Made first, looked for after: looking up a missing name costs as much as
// making it (under Wine, a scan of the parent folder).
bool ForceDirectories(const std::u16string& path, std::vector<std::u16string>* made) {
    constexpr uint32_t kFileNotFound = 2, kPathNotFound = 3;
    std::u16string folder = path;
    while (folder.size() > 1 && folder.back() == u'\\')
        folder.pop_back();
    if (folder.empty())
        return false;
    if (!CreateDir(folder)) {
        const uint32_t error = LastOSError();
        const size_t parentEnd = folder.find_last_of(u'\\');
        const bool parentMissing =
            (error == kFileNotFound || error == kPathNotFound) && parentEnd != std::u16string::npos && parentEnd > 0;
        if (!parentMissing || !ForceDirectories(folder.substr(0, parentEnd + 1), made) || !CreateDir(folder))
            return DirectoryExists(folder);
    }
    if (made)
        made->push_back(folder);
    return true;
}

uint32_t SetLastWriteDosTime(const std::u16string& path, uint32_t dosDateTime) {
    constexpr uint32_t kInvalidParameter = 87;
    const std::optional<int64_t> fileTime = DosTimeToFileTime(dosDateTime);
    return fileTime ? SetLastWriteFileTime(path, *fileTime) : kInvalidParameter;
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
