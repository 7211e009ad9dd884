/*
 * Tests the text helpers: trimming, ASCII and operating-system case folding, UTF-16 to UTF-8
 * conversion with replacement of malformed input, integer formatting, and printf-style Format with
 * the mismatches it raises on.
 */
#include "platform/Text.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace orvik;

// The cases show that Trim strips control codes and plain spaces from both ends, while a no-break
// space counts as text and stays.
TEST(Text, TrimRemovesControlCodesAndSpacesOnly) {
    EXPECT_EQ(Trim(u"\t\r\n  a b \x01\x1F "), u"a b");
    EXPECT_EQ(Trim(u"\u00A0x\u00A0"), u"\u00A0x\u00A0");
    EXPECT_EQ(Trim(u"   "), u"");
    // The explicit length of 3 keeps both NULs, which a plain literal would stop at; they are
    // trimmed like any other control code.
    EXPECT_EQ(Trim(std::u16string(u"\0x\0", 3)), u"x");
}

TEST(Text, AsciiUpperCaseFoldsOnlyAToZ) {
    // Only a to z change, so the brace after z and the accented letters pass through as they are.
    EXPECT_EQ(AsciiUpperCase(u"abz{\u00E9\u00FF"), u"ABZ{\u00E9\u00FF");
    EXPECT_TRUE(SameTextAscii(u"Setup.INI", u"setup.ini"));
    EXPECT_FALSE(SameTextAscii(u"\u00E9", u"\u00C9"));
    // Strings of different length compare unequal, even when one is a prefix of the other.
    EXPECT_FALSE(SameTextAscii(u"a", u"ab"));
}

TEST(Text, OsUpperCaseFoldsBeyondAscii) {
    EXPECT_EQ(OsUpperCase(u"abc\u00E9\u00FF\u03B1\u0436"), u"ABC\u00C9\u0178\u0391\u0416");
    // Sharp s stays as it is because its capital form takes two letters, and this fold maps each
    // unit to exactly one unit.
    EXPECT_EQ(OsUpperCase(u"1-_\u00DF"), u"1-_\u00DF") << "no character becomes two";
}

TEST(Text, Utf8RoundTripsEveryPlane) {
    // The last character lies outside the basic plane, so it is a surrogate pair in UTF-16 and
    // four bytes in UTF-8.
    const std::u16string text = u"A\u00E9\u20AC\U0001F600";
    EXPECT_EQ(ToUtf8(text), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
    const struct {
        const char* bytes;
        std::u16string text;
    } cases[] = {
        {"a\x80z", u"a\uFFFDz"},                            // stray continuation
        {"\xC3", u"\uFFFD"},                                // truncated
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    // A byte that cannot start or continue a valid sequence gives one replacement character, so an
    // overlong or out-of-range sequence gives one per byte rather than one for the whole sequence.
    for (const auto& c : cases)
        EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.bytes;
    // An unpaired high surrogate becomes the replacement character, and the character after it is
    // still written.
    EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx") << "lone surrogate";
}

TEST(Text, IntToStr) {
    EXPECT_EQ(IntToStr(0), u"0");
    EXPECT_EQ(IntToStr(-42), u"-42");
    EXPECT_EQ(IntToStr(INT64_MAX), u"9223372036854775807");
}

// Among the cases: %x of -1 prints eight hex digits, %f without a precision gives two decimals and
// also accepts an integer argument, and %.3d pads with zeros.
TEST(Format, FillsEveryConversion) {
    const struct {
        std::u16string pattern;
        std::initializer_list<FormatArg> args;
        std::u16string expected;
    } cases[] = {
        {u"Insert disk number %d of the set", {3}, u"Insert disk number 3 of the set"},
        {u"%d|%u|%x|%X", {-5, 7u, 255, 48879}, u"-5|7|FF|BEEF"},
        {u"%x", {-1}, u"FFFFFFFF"},
        {u"Compression Ratio: %2.0f%%", {55.4}, u"Compression Ratio: 55%"},
        {u"%f|%.1f|%5.1f", {1.5, 2.25, 3.0}, u"1.50|2.2|  3.0"},
        {u"%f", {2}, u"2.00"},
        {u"Invalid data type for '%s'", {u"Compiler"}, u"Invalid data type for 'Compiler'"},
        {u"[%5s][%-5s][%.2s]", {u"ab", u"ab", u"abcdef"}, u"[   ab][ab   ][ab]"},
        {u"[%4d][%-4d][%.3d]", {7, 7, 7}, u"[   7][7   ][007]"},
        {u"no arguments, 100%%", {}, u"no arguments, 100%"},
        {u"%s", {u"\u00FC\u00DF"}, u"\u00FC\u00DF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.pattern, c.args), c.expected) << ToUtf8(c.pattern);
}

// Format raises EInvalidOperation when an argument's type does not fit its conversion, when
// arguments run out, on an unknown conversion, and on a lone percent sign at the end.
TEST(Format, MismatchedArgumentsRaise) {
    EXPECT_THROW(Format(u"%d", {u"text"}), EInvalidOperation);
    EXPECT_THROW(Format(u"%s", {1}), EInvalidOperation);
    EXPECT_THROW(Format(u"%d %d", {1}), EInvalidOperation);
    EXPECT_THROW(Format(u"%q", {1}), EInvalidOperation);
    EXPECT_THROW(Format(u"50%", {}), EInvalidOperation);
}
