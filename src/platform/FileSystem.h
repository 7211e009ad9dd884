// OS file services on Windows paths. On POSIX the paths are mapped onto the
// host the way Wine maps them: drive Z: is the host root ("Z:\tmp\x" is
// "/tmp/x"); other drive letters map to folders named by the environment
// variable ORVIK_DRIVE_<LETTER> (e.g. ORVIK_DRIVE_C=/srv/c).
#pragma once

#include "platform/FileStream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik {

// File attribute bits (the Windows values).
constexpr uint32_t faReadOnly = 0x01;
constexpr uint32_t faHidden = 0x02;
constexpr uint32_t faSysFile = 0x04;
constexpr uint32_t faVolumeId = 0x08;
constexpr uint32_t faDirectory = 0x10;
constexpr uint32_t faArchive = 0x20;
constexpr uint32_t faNormal = 0x80;
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFF;

enum class TDriveType { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CDRom = 5, RamDisk = 6 };

// The OS error code of the last failed call of this thread (GetLastError /
// errno mapped to the nearest Windows code) and its description.
uint32_t LastOSError();
std::u16string SysErrorMessage(uint32_t errorCode);

bool FileExists(const std::u16string& path);       // a file, not a folder
bool DirectoryExists(const std::u16string& path);  // a folder
// The file's size from its folder entry (the file is not opened); -1 when
// there is no such file.
int64_t FileSizeAt(const std::u16string& path);
uint32_t GetAttributes(const std::u16string& path);  // kInvalidAttributes on failure
// The calls below return true on success; LastOSError() tells why not.
bool SetAttributes(const std::u16string& path, uint32_t attributes);
bool CreateDir(const std::u16string& path);  // one folder
// The folder and every missing folder above it; the ones it made are added
// to `made`, outermost first.
bool ForceDirectories(const std::u16string& path, std::vector<std::u16string>* made = nullptr);
bool CopyFileTo(const std::u16string& source, const std::u16string& target, bool failIfExists);
bool MoveFileTo(const std::u16string& source, const std::u16string& target);
// Renames the file to a target of another folder on the same drive; fails
// for a target that exists or on another drive, where nothing is copied
// (MoveFileExW without flags).
bool RenameFileNoReplace(const std::u16string& source, const std::u16string& target);
// Renames the file over the target on the same drive, replacing a file of
// that name at once (MoveFileExW with MOVEFILE_REPLACE_EXISTING).
bool RenameReplacing(const std::u16string& source, const std::u16string& target);
// Sets the host's permission bits (POSIX chmod); Windows has none, and
// nothing changes there.
bool SetHostMode(const std::u16string& path, uint32_t mode);
// The permission bits less the process's umask, as a newly created file
// would get them (unchanged on Windows).
uint32_t WithUmask(uint32_t mode);
#ifndef _WIN32
// True when the path itself is a symbolic link (not followed).
bool IsSymbolicLink(const std::u16string& path);
// Makes a symbolic link holding the target as given, in place of a file or
// link of that name.
bool MakeSymbolicLink(const std::string& target, const std::u16string& path);
#endif
bool DeleteFileAt(const std::u16string& path);
// Removes the folder only when it is empty (RemoveDirectoryW).
bool RemoveEmptyFolder(const std::u16string& path);
// Removes the folder with everything in it, read-only files too; a link
// inside is removed, never followed. False when the folder was not there or
// anything is left.
bool DeleteFolderTree(const std::u16string& folder);
// A DOS date-time (date in the high 16 bits) taken as local time, in
// 100-nanosecond ticks since 1601-01-01 UTC (a FILETIME); none when it is
// no valid time.
std::optional<int64_t> DosTimeToFileTime(uint32_t dosDateTime);
// Sets the last-write time only, from a DOS date-time taken as local time.
// Returns 0 or the OS error code.
uint32_t SetLastWriteDosTime(const std::u16string& path, uint32_t dosDateTime);
// Sets the last-write time only, from 100-nanosecond ticks since
// 1601-01-01 UTC (a FILETIME). Returns 0 or the OS error code.
uint32_t SetLastWriteFileTime(const std::u16string& path, int64_t fileTime);
// Reads the last-write time as a local DOS date-time; 0 on failure.
uint32_t GetLastWriteDosTime(const std::u16string& path);
// Flushes an open file to the device; false on failure.
bool FlushHandle(TFileHandle handle);

std::u16string GetCurrentDir();
bool SetCurrentDir(const std::u16string& path);
// Expands a relative path against the current folder (GetFullPathNameW).
std::u16string ExpandFileName(const std::u16string& path);

// The temporary folder with its final backslash (GetTempPathW).
std::u16string TempPath();
// A new unique name "<folder><prefix><hex>.tmp" (GetTempFileNameW with
// unique 0): the empty file is created; empty text on failure.
std::u16string TempFileName(const std::u16string& folder, const std::u16string& prefix);

// Drive type of a root such as "C:\" (GetDriveTypeW).
TDriveType DriveTypeOf(const std::u16string& root);
// Bytes free for the caller on the folder's drive; -1 on failure.
int64_t FreeBytesAvailable(const std::u16string& folder);

// Full path of the running executable (GetModuleFileNameW).
std::u16string ExecutableFileName();

// Host path <-> Windows path (identity on Windows). On POSIX a backslash is
// a file-name character: in a Windows path it stands as kHostBackslash (the
// private-use character Cygwin maps it to), so it comes back unchanged.
constexpr char16_t kHostBackslash = u'\uF05C';
std::string ToHostPath(const std::u16string& windowsPath);
std::u16string FromHostPath(const std::string& hostPath);

}  // namespace orvik
