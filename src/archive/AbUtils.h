// Small routines shared by the archive object and the zip container: paths,
// masks, folders, temporary files, drives, file times and attributes, volume
// names and the archive's lock. Defined in four files: AbPaths.cpp (paths),
// AbFileMask.cpp (masks), AbFileServices.cpp (folders, temporary files,
// drives, times and attributes) and AbUtils.cpp (volume names, the lock).
//
// Path vocabulary (Windows paths, "\" and ":" are delimiters):
//   path part   - everything up to and including the last delimiter
//   name part   - everything after the last delimiter
//   folder part - the path part without its final "\", which stays when the
//                 character before it is a delimiter or it is the first one
#pragma once

#include "platform/CriticalSection.h"
#include "platform/FileStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik {

enum class TAbPathKind : uint8_t { pkNameOnly = 0, pkRelative = 1, pkAbsolute = 2 };

// Every "/" becomes "\".
void BackslashSeparators(std::u16string& text);
// Appends "\" unless the path is empty or ends in "\", ":" or NUL.
std::u16string AddFolderSeparator(const std::u16string& path);
// Removes one final "\" (a final "/" stays).
std::u16string RemoveTrailingBackslash(const std::u16string& path);
// 1-based position just before the n-th "\"; the length with fewer of them.
int BeforeNthBackslash(std::u16string_view text, int n);
TAbPathKind PathKindOf(std::u16string_view path);
std::u16string PathPartOf(std::u16string_view path);
std::u16string NamePartOf(std::u16string_view path);
std::u16string FolderPartOf(std::u16string_view path);
// Drive (or UNC server and share), path without it, and name.
void SplitFileSpec(std::u16string_view spec, std::u16string& drive, std::u16string& path, std::u16string& name);

bool FolderExists(const std::u16string& path);
// Creates the folder and every missing parent; raises EInOutError naming
// the folder that could not be made and the OS's reason.
void MakeFolderChain(const std::u16string& path);

// Mask matching, case-insensitive for a-z only; "*.*" and "*" match every
// non-empty name part, and the path part counts only when the mask has one.
bool MatchesFileMask(std::u16string_view fileName, std::u16string_view mask);
// Wildcard match of text from position t against pattern from position p
// (1-based positions).
bool MatchPattern(std::u16string_view text, int t, std::u16string_view pattern, int p);

// The OS's temporary folder, with its final backslash.
std::u16string TempFolderPath();
// The start of the archive machinery's temporary file names, so that a
// left-over file says whose it is.
constexpr char16_t kTempFilePrefix[] = u"Orv";
// A new unique temporary file name in the folder (or the temporary folder
// when it does not exist); `create` also creates the empty file.
std::u16string NewTempFileName(const std::u16string& folder, bool create);

bool IsRemovableDrive(const std::u16string& path);
// Bytes free for the caller on the file's drive, at most 2147483647; -1
// when unknown.
int64_t FreeSpaceOf(const std::u16string& fileName);
bool CopyDiskFile(const std::u16string& source, const std::u16string& target, bool failIfExists);
// Last-write time from a DOS date-time (date in the high word) taken as
// local time; 0 or the OS error code.
uint32_t SetFileDosStamp(const std::u16string& fileName, uint32_t dosDateTime);
// 0 or the OS error code.
uint32_t SetFileAttributeBits(const std::u16string& fileName, uint32_t attributes);

// The name with the extension of volume `volume` + 1 (".ZIP", 0 -> ".Z01").
void NextVolumeName(std::u16string& fileName, uint16_t volume);

// The archive's re-entrant lock: real only once the process runs more than
// one thread (threads started through BeginThread).
class TAbPadLock {
public:
    TAbPadLock() = default;
    TAbPadLock(const TAbPadLock&) = delete;
    TAbPadLock& operator=(const TAbPadLock&) = delete;

    void SetHeld(bool held);
    int32_t HoldCount() const { return holdCount_; }

private:
    int32_t holdCount_ = 0;
    TCriticalSection section_;
};

}  // namespace orvik
