/*
 * Wraps the Win32 file calls for UTF-16 paths, converting each through Wide and reporting failure
 * as false, -1 or an empty string. Calls that report the length they need share GrowingBuffer,
 * which retries with a larger buffer; the module name, which only truncates, has its own doubling
 * loop. DeleteFolderTree and DeleteEntry recurse into each other to empty a folder before removing
 * it. SetHostMode and WithUmask change nothing here.
 */
#include "platform/FileSystem.h"

#include "platform/win32/Wide.h"

#include <windows.h>

#include <vector>

namespace orvik {

namespace {

// Calls a "fill this buffer, return the length needed" API until it fits.
template <typename Fill>
std::u16string GrowingBuffer(Fill fill) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        // These calls return the characters copied, without the NUL, when they fit, else the size
        // needed with the NUL; example: 261 slots and a 300-character path give 301, the buffer
        // grows to 302 and the retry returns 300.
        const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return u"";
        if (length < buffer.size())
            return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
        buffer.resize(length + 1);
    }
}

}  // namespace

bool FileExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int64_t FileSizeAt(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return -1;
    // The two 32-bit halves make the size; directories and missing paths give -1.
    return static_cast<int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

bool DirectoryExists(const std::u16string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

uint32_t GetAttributes(const std::u16string& path) { return GetFileAttributesW(Wide(path)); }

bool SetAttributes(const std::u16string& path, uint32_t attributes) {
    return SetFileAttributesW(Wide(path), attributes) != 0;
}

bool CreateDir(const std::u16string& path) { return CreateDirectoryW(Wide(path), nullptr) != 0; }

bool CopyFileTo(const std::u16string& source, const std::u16string& target, bool failIfExists) {
    return CopyFileW(Wide(source), Wide(target), failIfExists) != 0;
}

bool MoveFileTo(const std::u16string& source, const std::u16string& target) {
    return MoveFileW(Wide(source), Wide(target)) != 0;
}

bool RenameFileNoReplace(const std::u16string& source, const std::u16string& target) {
    return MoveFileExW(Wide(source), Wide(target), 0) != 0;
}

bool RenameReplacing(const std::u16string& source, const std::u16string& target) {
    return MoveFileExW(Wide(source), Wide(target), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool SetHostMode(const std::u16string&, uint32_t) { return true; }

uint32_t WithUmask(uint32_t mode) { return mode; }

bool DeleteFileAt(const std::u16string& path) { return DeleteFileW(Wide(path)) != 0; }

bool RemoveEmptyFolder(const std::u16string& path) { return RemoveDirectoryW(Wide(path)) != 0; }

namespace {

bool DeleteEntry(const std::u16string& path, DWORD attributes) {
    SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);  // a read-only file refuses deletion
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return DeleteFileW(Wide(path)) != 0;
    // A directory link, such as a junction, is removed as the link alone, so the folder it points
    // to keeps its contents.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return RemoveDirectoryW(Wide(path)) != 0;
    return DeleteFolderTree(path);
}

}  // namespace

bool DeleteFolderTree(const std::u16string& folder) {
    // The folder gets one trailing backslash so names can be appended directly.
    const std::u16string prefix = folder.ends_with(u'\\') ? folder : folder + u'\\';
    bool deleted = true;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(Wide(prefix + u'*'), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string name = FromWide(entry.cFileName);
            if (name != u"." && name != u"..")
                deleted = DeleteEntry(prefix + name, entry.dwFileAttributes) && deleted;
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    // True only when every entry and the folder itself were removed.
    return RemoveDirectoryW(Wide(prefix)) != 0 && deleted;
}

bool FlushHandle(TFileHandle handle) { return FlushFileBuffers(reinterpret_cast<HANDLE>(handle)) != 0; }

std::u16string GetCurrentDir() {
    return GrowingBuffer([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

bool SetCurrentDir(const std::u16string& path) { return SetCurrentDirectoryW(Wide(path)) != 0; }

std::u16string ExpandFileName(const std::u16string& path) {
    return GrowingBuffer(
        [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(Wide(path), size, buffer, nullptr); });
}

std::u16string TempPath() {
    return GrowingBuffer([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
}

std::u16string TempFileName(const std::u16string& folder, const std::u16string& prefix) {
    wchar_t buffer[MAX_PATH];
    // With a unique value of 0 the call picks the name and creates the empty file; the buffer is
    // MAX_PATH as the call requires.
    return GetTempFileNameW(Wide(folder), Wide(prefix), 0, buffer) != 0 ? FromWide(buffer) : u"";
}

// The cast expects TDriveType's values to match the DRIVE_ numbers GetDriveTypeW returns.
TDriveType DriveTypeOf(const std::u16string& root) { return static_cast<TDriveType>(GetDriveTypeW(Wide(root))); }

int64_t FreeBytesAvailable(const std::u16string& folder) {
    ULARGE_INTEGER available;
    // Reports the bytes the calling user may use, which quotas can make smaller than the disk's
    // free space; -1 on failure.
    if (!GetDiskFreeSpaceExW(Wide(folder), &available, nullptr, nullptr))
        return -1;
    return static_cast<int64_t>(available.QuadPart);
}

// GetModuleFileNameW truncates rather than reporting the size it needs.
std::u16string ExecutableFileName() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return u"";
        // A truncated name returns exactly the buffer size, so a shorter length proves the whole
        // name fit; otherwise the buffer doubles.
        if (length < buffer.size())
            return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace orvik
