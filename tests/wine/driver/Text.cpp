/*
 * Converts between UTF-16 and UTF-8 with the Windows code-page calls, turns CR, LF, tab and
 * backslash into backslash escapes and back, and writes lines as UTF-8 to standard output or
 * error. Each conversion first asks for the size it needs, then converts into a buffer of exactly
 * that size.
 */
#include "Text.h"

#include <windows.h>

#include <cstdio>

namespace driver {

std::string ToUtf8(const std::wstring& text) {
  // Empty input returns at once, so the conversion calls never see a zero length.
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string result(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
  return result;
}

std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return {};
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(size, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
  return result;
}

std::wstring Escape(const std::wstring& text) {
  std::wstring result;
  for (wchar_t c : text) {
    switch (c) {
      case L'\r': result += L"\\r"; break;
      case L'\n': result += L"\\n"; break;
      case L'\t': result += L"\\t"; break;
      case L'\\': result += L"\\\\"; break;
      default: result += c;
    }
  }
  return result;
}

std::wstring Unescape(const std::wstring& text) {
  std::wstring result;
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end stays a literal backslash.
    if (text[i] != L'\\' || i + 1 == text.size()) {
      result += text[i];
      continue;
    }
    switch (text[++i]) {
      case L'r': result += L'\r'; break;
      case L'n': result += L'\n'; break;
      case L't': result += L'\t'; break;
      // Any other escaped character stands for itself, so "\\\\" gives one backslash and "\\q"
      // gives "q".
      default: result += text[i];
    }
  }
  return result;
}

static void WriteLine(FILE* stream, const std::wstring& line) {
  std::string bytes = ToUtf8(line) + "\n";
  fwrite(bytes.data(), 1, bytes.size(), stream);
  // Flushing after every line lets a reading shell see each line as soon as it is written.
  fflush(stream);
}

void PrintLine(const std::wstring& line) { WriteLine(stdout, line); }
void PrintError(const std::wstring& line) { WriteLine(stderr, line); }

}  // namespace driver
