/*
 * Checks how TStringList turns bytes into lines and lines into a file. A byte order mark picks the
 * encoding, and CR LF, lone CR and lone LF each end a line. Saving writes ANSI text with CR LF
 * after every line. Loading replaces earlier lines, and a bad index raises EListError.
 */
#include "platform/FileStream.h"
#include "tests/support/scratch_folder.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/StringList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvik;
using orvik::test::TScratchFolder;

namespace {

// Decodes the bytes through SetTextFromBytes and returns the lines it found.
std::vector<std::u16string> Load(const std::string& bytes) {
    TStringList list;
    list.SetTextFromBytes(bytes);
    return list.Lines();
}

using Lines = std::vector<std::u16string>;

}  // namespace

TEST(StringList, ByteOrderMarksChooseTheEncoding) {
    // The explicit length keeps the embedded NUL bytes of the UTF-16 text.
    EXPECT_EQ(Load(std::string("\xFF\xFE"
                               "a\0\xE9\0\r\0\n\0"
                               "b\0",
                               12)),
              (Lines{u"a\u00E9", u"b"}));
    // FE FF marks big-endian UTF-16, with the high byte of each unit first.
    EXPECT_EQ(Load(std::string("\xFE\xFF\0a\x20\xAC\0\n", 8)), (Lines{u"a\u20AC"}));
    EXPECT_EQ(Load("\xEF\xBB\xBF"
                   "\xC3\xA9t\xC3\xA9\r\n"),
              (Lines{u"\u00E9t\u00E9"}));
    // Without a mark the bytes are ANSI, even when they would be valid UTF-8.
    EXPECT_EQ(Load("\xC3\xA9"), (Lines{u"\u00C3\u00A9"}));
    // "FF FE" is checked before anything else.
    EXPECT_EQ(Load(std::string("\xFF\xFE\xEF\xBB", 4)), (Lines{u"\uBBEF"}));
}

TEST(StringList, LinesEndAtCrLfLoneCrOrLoneLf) {
    EXPECT_EQ(Load("a\r\nb\rc\nd"), (Lines{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(Load("a\n\rb"), (Lines{u"a", u"", u"b"})) << "LF CR is two line ends";
    // A final line end adds no empty line after it, while the blank line before it stays.
    EXPECT_EQ(Load("a\r\n\r\n"), (Lines{u"a", u""}));
    EXPECT_EQ(Load("last\r"), (Lines{u"last"}));
    EXPECT_EQ(Load(""), Lines{});
    EXPECT_EQ(Load("\r\n"), (Lines{u""}));
    EXPECT_EQ(Load(" keep spaces \t"), (Lines{u" keep spaces \t"}));
}

TEST(StringList, SavesAnsiWithCrLfAfterEveryLine) {
    // The expected bytes are those of code page 1252, so hosts with any other ANSI page skip the
    // test.
    if (AnsiCodePage() != 1252)
        GTEST_SKIP() << "ANSI code page is " << AnsiCodePage();
    TScratchFolder folder;
    TStringList list;
    list.Add(u"[Uninstall]");
    list.Add(u"Caf\u00E9=\u20AC \u4E2D");
    list.Add(u"");
    list.SaveToFile(folder / u"out.ini");
    // A character the code page cannot hold is written as '?', and the last line gets its CR LF
    // too.
    EXPECT_EQ(folder.Read(u"out.ini"), "[Uninstall]\r\nCaf\xE9=\x80 ?\r\n\r\n");

    TStringList loaded;
    loaded.LoadFromFile(folder / u"out.ini");
    // Reloading gives '?' back, not the original character.
    EXPECT_EQ(loaded.Lines(), (Lines{u"[Uninstall]", u"Caf\u00E9=\u20AC ?", u""}));
}

TEST(StringList, LoadsFromAFileAndReplacesTheLines) {
    TScratchFolder folder;
    folder.Write(u"setup.ini", "\xEF\xBB\xBFone\ntwo");
    TStringList list;
    list.Add(u"stale");
    list.LoadFromFile(folder / u"setup.ini");
    // "stale" is gone, the UTF-8 mark is dropped, and a lone LF splits the lines.
    EXPECT_EQ(list.Lines(), (Lines{u"one", u"two"}));
    EXPECT_THROW(list.LoadFromFile(folder / u"missing.ini"), EFOpenError);
}

TEST(StringList, LoadingReadsAFileOpenForReadingElsewhere) {
    TScratchFolder folder;
    folder.Write(u"f", "x\r\n");
    // Another handle holds the file open for reading, and the load must still succeed alongside
    // it.
    TFileStream other(folder / u"f", fmOpenRead | fmShareDenyNone);
    TStringList list;
    list.LoadFromFile(folder / u"f");
    EXPECT_EQ(list.Count(), 1);
}

TEST(StringList, IndexOutOfRangeRaisesTheListError) {
    TStringList list;
    list.Add(u"a");
    list.Set(0, u"b");
    EXPECT_EQ(list[0], u"b");
    try {
        (void)list[1];
        FAIL() << "no error";
    } catch (const EListError& e) {
        // The message carries the offending index.
        EXPECT_EQ(e.Message(), u"List index out of bounds (1)");
    }
    EXPECT_THROW(list.Set(-1, u"x"), EListError);
}
