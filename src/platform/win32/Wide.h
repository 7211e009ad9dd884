// UTF-16 texts as the Windows API's wide strings (wchar_t is 16 bits there).
#pragma once

#include <string>

namespace orvik {

inline const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// The text of a buffer up to its first NUL.
inline std::u16string FromWide(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

}  // namespace orvik
