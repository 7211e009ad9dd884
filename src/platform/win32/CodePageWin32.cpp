/*
 * Converts between UTF-16 and the system's ANSI and OEM code pages through the Win32 conversion
 * calls, and reports both code page numbers.
 */
#include "platform/CodePage.h"

#include <windows.h>

namespace orvik {

unsigned AnsiCodePage() { return GetACP(); }

unsigned OemCodePage() { return GetOEMCP(); }

std::u16string AnsiToUnicode(std::string_view bytes) {
    // Empty input returns early, since the conversion call rejects a zero length.
    if (bytes.empty())
        return u"";
    const int size = static_cast<int>(bytes.size());
    // The first call, with no buffer, returns the UTF-16 length needed; the second fills a string
    // of that size, with no terminating NUL since the input length is explicit.
    std::u16string text(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0)), u'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                        static_cast<int>(text.size()));
    return text;
}

// One character per byte in the OEM pages this program meets.
std::u16string OemToUnicode(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    if (!bytes.empty())
        OemToCharBuffW(bytes.data(), reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(bytes.size()));
    return text;
}

std::string UnicodeToAnsi(std::u16string_view text) {
    if (text.empty())
        return "";
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    std::string bytes(static_cast<size_t>(WideCharToMultiByte(CP_ACP, 0, wide, size, nullptr, 0, nullptr, nullptr)),
                      '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, size, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

}  // namespace orvik
