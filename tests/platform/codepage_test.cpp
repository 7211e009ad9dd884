/*
 * Checks the code page conversions against fixed expectations: ANSI text to and from UTF-16 under
 * Windows-1252, OEM text under code page 437, and UTF-8 decoding. Each ANSI and OEM test skips
 * itself unless the host reports the expected code page, since the expected characters hold only
 * there.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace orvik;

namespace {

// Builds every high byte from 0x80 through 0xFF in order, so byte b sits at index b - 0x80 in both
// the bytes and their decoded string.
std::string AllHighBytes() {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

}  // namespace

TEST(CodePage, AnsiIsWindows1252) {
    if (AnsiCodePage() != 1252)
        GTEST_SKIP() << "ANSI code page is " << AnsiCodePage();
    const std::u16string high = AnsiToUnicode(AllHighBytes());
    ASSERT_EQ(high.size(), 128u);
    EXPECT_EQ(high[0x80 - 0x80], u'\u20AC');
    EXPECT_EQ(high[0x8A - 0x80], u'\u0160');
    EXPECT_EQ(high[0x93 - 0x80], u'\u201C');
    EXPECT_EQ(high[0x99 - 0x80], u'\u2122');
    EXPECT_EQ(high[0x9F - 0x80], u'\u0178');
    // From 0xA0 up, each byte must decode to the code point of the same value.
    for (int b = 0xA0; b <= 0xFF; ++b)
        EXPECT_EQ(high[static_cast<size_t>(b - 0x80)], static_cast<char16_t>(b)) << b;
    EXPECT_EQ(AnsiToUnicode("plain ASCII\r\n"), u"plain ASCII\r\n");
}

TEST(CodePage, AnsiRoundTripsEveryAssignedByte) {
    if (AnsiCodePage() != 1252)
        GTEST_SKIP() << "ANSI code page is " << AnsiCodePage();
    std::string bytes;
    // Starts at 1, leaving out the zero byte, and skips the five bytes the test treats as
    // unassigned. Every byte kept must come back unchanged.
    for (int b = 1; b <= 0xFF; ++b)
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            bytes += static_cast<char>(b);
    EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(bytes)), bytes);
}

TEST(CodePage, UnmappableCharactersBecomeTheDefaultCharacter) {
    if (AnsiCodePage() != 1252)
        GTEST_SKIP() << "ANSI code page is " << AnsiCodePage();
    // Two characters outside Windows-1252 each become a single ?, while a and b pass through.
    EXPECT_EQ(UnicodeToAnsi(u"a\u4E2D\u0436b"), "a??b");
    // Characters the code page holds come back as their single bytes, the euro sign as 0x80.
    EXPECT_EQ(UnicodeToAnsi(u"\u20AC\u00E9"), "\x80\xE9");
}

TEST(CodePage, OemIsCodePage437) {
    if (OemCodePage() != 437)
        GTEST_SKIP() << "OEM code page is " << OemCodePage();
    const std::u16string high = OemToUnicode(AllHighBytes());
    ASSERT_EQ(high.size(), 128u);
    const struct {
        int byte;
        char16_t expected;
    } samples[] = {{0x80, u'\u00C7'}, {0x81, u'\u00FC'}, {0x8E, u'\u00C4'}, {0x9B, u'\u00A2'}, {0x9E, u'\u20A7'},
                   {0xA8, u'\u00BF'}, {0xB0, u'\u2591'}, {0xC5, u'\u253C'}, {0xDB, u'\u2588'}, {0xE1, u'\u00DF'},
                   {0xE3, u'\u03C0'}, {0xF8, u'\u00B0'}, {0xFE, u'\u25A0'}, {0xFF, u'\u00A0'}};
    for (const auto& s : samples)
        EXPECT_EQ(high[static_cast<size_t>(s.byte - 0x80)], s.expected) << std::hex << s.byte;
    EXPECT_EQ(OemToUnicode("DIR\\FILE.TXT"), u"DIR\\FILE.TXT");
    // Every byte decodes to a different character.
    std::u16string sorted = high;
    // After sorting, adjacent_find returning end means no two neighbours are equal, so all 128
    // decoded characters are distinct.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(CodePage, Utf8Decodes) { EXPECT_EQ(Utf8ToUnicode("\xC3\xBC"), u"\u00FC"); }
