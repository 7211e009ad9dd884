#include "platform/FileSystem.h"

#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik {

uint32_t LastOSError() { return GetLastError(); }

// The system's text without the final period and line break, as the
// run-time library reports it.
std::u16string SysErrorMessage(uint32_t errorCode) {
    wchar_t buffer[512];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, errorCode, 0,
                                  buffer, static_cast<DWORD>(std::size(buffer)), nullptr);
    while (length > 0 && (buffer[length - 1] <= L' ' || buffer[length - 1] == L'.'))
        --length;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

}  // namespace orvik
