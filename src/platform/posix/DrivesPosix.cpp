#include "platform/FileSystem.h"

#include <sys/statvfs.h>

namespace orvik {

// A drive is a fixed disk when its mapped root folder exists.
TDriveType DriveTypeOf(const std::u16string& root) {
    const bool driveRoot = (root.size() == 2 || (root.size() == 3 && root[2] == u'\\')) && root[1] == u':';
    if (!driveRoot)
        return TDriveType::NoRootDir;
    return DirectoryExists(root.substr(0, 2) + u"\\") ? TDriveType::Fixed : TDriveType::NoRootDir;
}

int64_t FreeBytesAvailable(const std::u16string& folder) {
    struct statvfs info {};
    if (::statvfs(ToHostPath(folder).c_str(), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace orvik
