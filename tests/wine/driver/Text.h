// Text helpers of the test driver: UTF-8 <-> UTF-16 and the escaped form in
// which texts travel on the command line and in the output (\r, \n, \t, \\).
#pragma once

#include <string>

namespace driver {

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// "a\r\nb" (real CR LF) -> "a\\r\\nb" (backslash letters), so every text
// prints on one line and can be compared by the shell.
std::wstring Escape(const std::wstring& text);
std::wstring Unescape(const std::wstring& text);

// Writes one line (UTF-8, LF) to standard output / standard error.
void PrintLine(const std::wstring& line);
void PrintError(const std::wstring& line);

}  // namespace driver
