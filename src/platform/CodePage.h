// 8-bit code pages: the system's ANSI and OEM pages. On Windows these are the
// OS's own; on POSIX they are Windows-1252 and code page 437.
#pragma once

#include <string>
#include <string_view>

namespace orvik {

unsigned AnsiCodePage();  // GetACP
unsigned OemCodePage();   // GetOEMCP

std::u16string AnsiToUnicode(std::string_view bytes);
std::u16string OemToUnicode(std::string_view bytes);
std::u16string Utf8ToUnicode(std::string_view bytes);
// Characters the ANSI page cannot hold become its default character ('?').
std::string UnicodeToAnsi(std::u16string_view text);

}  // namespace orvik
