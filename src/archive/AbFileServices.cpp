// Folders, temporary files, drives, file times and attributes on top of the
// platform's file services.
#include "archive/AbUtils.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <limits>

namespace orvik {

bool FolderExists(const std::u16string& path) {
    // A path holding a wildcard is never taken as a folder.
    if (path.find_first_of(u"*?") != std::u16string::npos)
        return false;
    const uint32_t attributes = GetAttributes(path);
    return attributes != kInvalidAttributes && (attributes & faDirectory) != 0;
}

void MakeFolderChain(const std::u16string& path) {
    if (FolderExists(path))
        return;
    // The drive root or UNC share is taken as existing.
    int n = path.find(u"\\\\") != std::u16string::npos ? 5 : 2;
    for (;;) {
        // Each pass makes the prefix up to the n-th backslash. For "C:\a\b", n = 2 gives "C:\a"
        // first, then "C:\a\b". For "\\srv\share\a\b", n = 5 gives "\\srv\share\a" first.
        const std::u16string prefix = path.substr(0, static_cast<size_t>(BeforeNthBackslash(path, n)));
        if (!FolderExists(prefix) && !CreateDir(prefix)) {
            const uint32_t error = LastOSError();
            throw EInOutError(
                u"Cannot make the folder " + FromUtf8(ToHostPath(prefix)) + u": " + SysErrorMessage(error),
                static_cast<int32_t>(error));
        }
        ++n;
        // The loop stops once the prefix is the whole path; a path ending in "\" ends on the pass
        // whose prefix includes that backslash.
        if (prefix.size() == path.size())
            return;
    }
}

std::u16string TempFolderPath() { return TempPath(); }

std::u16string NewTempFileName(const std::u16string& folder, bool create) {
    // A folder that does not exist falls back to the OS temporary folder.
    const std::u16string where = FolderExists(folder) ? folder : TempFolderPath();
    const std::u16string name = TempFileName(where, kTempFilePrefix);
    // When create is false, any file at the new name is deleted, so the caller gets only the name.
    if (!create && !name.empty())
        DeleteFileAt(name);
    return name;
}

bool IsRemovableDrive(const std::u16string& path) {
    const std::u16string full = ExpandFileName(path);
    const size_t colon = full.find(u':');
    if (colon == std::u16string::npos)
        return false;
    // Only the drive letter with its colon, such as "C:", is passed to the drive-type query.
    return DriveTypeOf(full.substr(0, colon + 1)) == TDriveType::Removable;
}

namespace {

// "C:" or "\\server\share" of a file name, else of the current folder.
std::u16string DriveOf(const std::u16string& fileName) {
    std::u16string drive, path, name;
    SplitFileSpec(fileName, drive, path, name);
    if (drive.empty())
        SplitFileSpec(AddFolderSeparator(GetCurrentDir()), drive, path, name);
    // "C:" becomes "C:\", the form the drive queries take.
    return drive + u'\\';
}

int64_t FreeSpaceByDriveType(const std::u16string& drive) {
    switch (DriveTypeOf(drive)) {
    case TDriveType::Removable:
    case TDriveType::Fixed:
    case TDriveType::Remote:
    case TDriveType::CDRom: return FreeBytesAvailable(drive);
    // Any other drive type gives -1, meaning unknown.
    default: return -1;
    }
}

}  // namespace

int64_t FreeSpaceOf(const std::u16string& fileName) {
    if (PathKindOf(fileName) != TAbPathKind::pkAbsolute)
        return -1;
    const std::u16string drive = DriveOf(fileName);
    // Every supported Windows answers the free-space query for UNC shares.
    const int64_t space = fileName.starts_with(u"\\\\") ? FreeBytesAvailable(drive) : FreeSpaceByDriveType(drive);
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    // Values above 2147483647, such as 5 GB, and any negative value other than -1 both become
    // 2147483647.
    return space < -1 || space > largest ? largest : space;
}

bool CopyDiskFile(const std::u16string& source, const std::u16string& target, bool failIfExists) {
    return CopyFileTo(source, target, failIfExists);
}

uint32_t SetFileDosStamp(const std::u16string& fileName, uint32_t dosDateTime) {
    return SetLastWriteDosTime(fileName, dosDateTime);
}

uint32_t SetFileAttributeBits(const std::u16string& fileName, uint32_t attributes) {
    // The OS error is read only when setting the attributes fails; success gives 0.
    return SetAttributes(fileName, attributes) ? 0 : LastOSError();
}

}  // namespace orvik
