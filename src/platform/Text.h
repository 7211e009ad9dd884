// UTF-16 text helpers shared by every layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik {

// Literal helper: u"..." is already std::u16string-compatible; these convert
// between UTF-16 and UTF-8 (for the host's file names and test output).
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Removes leading and trailing characters with codes <= 32.
std::u16string Trim(std::u16string_view text);
// Maps a-z to A-Z only.
std::u16string AsciiUpperCase(std::u16string_view text);
// The OS's full Unicode upper case (CharUpperBuffW on Windows).
std::u16string OsUpperCase(std::u16string_view text);
// True when both texts are equal after folding a-z only.
bool SameTextAscii(std::u16string_view a, std::u16string_view b);

std::u16string IntToStr(int64_t value);

// printf-style formatting of a message pattern: %d %u %x %s %f %% with the
// run-time library's optional width/precision ("%2.0f"). Arguments are given
// as FormatArg (integers, doubles or UTF-16 texts).
struct FormatArg {
    enum class Kind { Int, Float, Text } kind;
    int64_t i = 0;
    double f = 0;
    std::u16string s;
    FormatArg(int v) : kind(Kind::Int), i(v) {}
    FormatArg(long v) : kind(Kind::Int), i(v) {}
    FormatArg(long long v) : kind(Kind::Int), i(v) {}
    FormatArg(unsigned v) : kind(Kind::Int), i(v) {}
    FormatArg(unsigned long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
    FormatArg(unsigned long long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
    FormatArg(double v) : kind(Kind::Float), f(v) {}
    FormatArg(std::u16string v) : kind(Kind::Text), s(std::move(v)) {}
    FormatArg(const char16_t* v) : kind(Kind::Text), s(v) {}
};
std::u16string Format(std::u16string_view pattern, std::initializer_list<FormatArg> args);

}  // namespace orvik
