// Last-write times as DOS date-times: local time, converted through the
// system's own rules (DosDateTimeToFileTime, LocalFileTimeToFileTime); or
// exact, as UTC file times.
#include "platform/FileSystem.h"

#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik {

// The high word is the DOS date and the low word the time; the local result is turned into UTC and
// packed as one 64-bit value, or nullopt if either step fails.
std::optional<int64_t> DosTimeToFileTime(uint32_t dosDateTime) {
    FILETIME local;
    FILETIME utc;
    if (!DosDateTimeToFileTime(HIWORD(dosDateTime), LOWORD(dosDateTime), &local) ||
        !LocalFileTimeToFileTime(&local, &utc))
        return std::nullopt;
    return static_cast<int64_t>(utc.dwHighDateTime) << 32 | utc.dwLowDateTime;
}

uint32_t SetLastWriteFileTime(const std::u16string& path, int64_t fileTime) {
    const FILETIME utc{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened as well; only write-attribute access is
    // asked for, with full sharing.
    const HANDLE file =
        CreateFileW(Wide(path), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    // Null creation and access times leave those times unchanged.
    const bool set = SetFileTime(file, nullptr, nullptr, &utc) != 0;
    // The error is taken before CloseHandle, which could change it; 0 means success.
    const DWORD error = set ? 0 : GetLastError();
    CloseHandle(file);
    return error;
}

uint32_t GetLastWriteDosTime(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
        return 0;
    return static_cast<uint32_t>(date) << 16 | time;
}

}  // namespace orvik
