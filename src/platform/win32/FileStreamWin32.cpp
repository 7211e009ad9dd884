/*
 * Opens a file as a Win32 handle and moves bytes through it. fmCreate creates or truncates the
 * file for unshared read and write; any other mode opens an existing file with access from its low
 * two bits and sharing from bits 4 to 7, and a failed open raises through RaiseFileOpenError. Read
 * and Write return the bytes moved or 0, Seek the new position or -1, and a second Close does
 * nothing.
 */
#include "platform/FileStream.h"

#include "platform/Exceptions.h"
#include "platform/FileOpenError.h"
#include "platform/win32/Wide.h"

#include <windows.h>

#include <utility>

namespace orvik {

namespace {

DWORD AccessOf(uint16_t mode) {
    static constexpr DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    // Example: mode 0x22 has low bits 2 and gets read and write; low bits 3 fall back to read
    // only.
    return (mode & 0x03) < 3 ? kAccess[mode & 0x03] : GENERIC_READ;
}

// Compatibility and exclusive sharing both lock others out.
DWORD ShareOf(uint16_t mode) {
    static constexpr DWORD kShare[] = {0, 0, FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE};
    // Example: mode 0x40 gives index 4, read and write sharing; indices 5 to 15 share nothing.
    const unsigned index = (mode & 0xF0) >> 4;
    return index < std::size(kShare) ? kShare[index] : 0;
}

HANDLE AsHandle(TFileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

TFileStream::TFileStream(const std::u16string& fileName, uint16_t mode) : fileName_(fileName) {
    const bool create = mode == fmCreate;
    const HANDLE handle = create ? CreateFileW(Wide(fileName), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_NORMAL, nullptr)
                                 : CreateFileW(Wide(fileName), AccessOf(mode), ShareOf(mode), nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = reinterpret_cast<TFileHandle>(handle);
    if (handle == INVALID_HANDLE_VALUE)
        RaiseFileOpenError(fileName, create, GetLastError());
}

TFileStream::~TFileStream() { Close(); }

bool TFileStream::Close() {
    if (handle_ == kInvalidFileHandle)
        return true;
    // The handle is marked closed before CloseHandle, so a second Close returns true without
    // closing it again.
    return CloseHandle(AsHandle(std::exchange(handle_, kInvalidFileHandle))) != 0;
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    DWORD done = 0;
    if (count <= 0 || !ReadFile(AsHandle(handle_), buffer, static_cast<DWORD>(count), &done, nullptr))
        return 0;
    return static_cast<int32_t>(done);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    DWORD done = 0;
    if (count <= 0 || !WriteFile(AsHandle(handle_), buffer, static_cast<DWORD>(count), &done, nullptr))
        return 0;
    return static_cast<int32_t>(done);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    static constexpr DWORD kMethod[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER position;
    // TSeekOrigin's value indexes kMethod, so its order must match FILE_BEGIN, FILE_CURRENT,
    // FILE_END.
    if (!SetFilePointerEx(AsHandle(handle_), distance, &position, kMethod[static_cast<int>(origin)]))
        return -1;
    return position.QuadPart;
}

void TFileStream::SetSize(int64_t newSize) {
    // A failed Seek returns -1, which differs from any non-negative size, so it raises as well.
    if (Seek(newSize, TSeekOrigin::soBeginning) != newSize || !SetEndOfFile(AsHandle(handle_)))
        RaiseLastOSError(GetLastError());
}

}  // namespace orvik
