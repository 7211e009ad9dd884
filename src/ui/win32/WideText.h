// UTF-16 texts handed to and taken from the wide Win32 API (wchar_t is 16
// bits on Windows).
#pragma once

#include <windows.h>

#include <string>

namespace orvik {

inline const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

inline std::u16string FromWide(const wchar_t* text) {
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

}  // namespace orvik
