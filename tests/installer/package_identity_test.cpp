// A package's name for its list and registration, the versions an upgrade
// compares, and the list's text read back.
#include "installer/InstalledFiles.h"
#include "installer/PackageIdentity.h"
#include "installer/Upgrade.h"
#include "platform/Text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

#include <gtest/gtest.h>

using namespace orvik;
using namespace orvik::installer;

// IdentityFromText trims the text and turns spaces into underscores, and empty text becomes
// "Package". When it drops a character, meets a reserved name or cuts the text to 64 characters,
// it appends a dash and the eight-digit hex CRC-32 of the original UTF-8 text, so that different
// texts keep different identities.
TEST(PackageIdentity, PlainNamesStayAndOthersKeepTheirDifference) {
    struct Case {
        std::u16string text, identity;
    } cases[] = {
        {u"Example.Graphics", u"Example.Graphics"},
        {u"  Example Graphics Library ", u"Example_Graphics_Library"},
        {u"", u"Package"},
        // Characters that are dropped leave the CRC-32 of the text (UTF-8) behind, as zlib.crc32 gives it.
        {u"Caf\u00E9", u"Caf_-596C6DB1"},
        {u"Caf\u00E8", u"Caf_-2E6B5D27"},
        {u"a/b", u"a_b-07F4401C"},
        {u"CON", u"CON-6B18D5D6"},
        {std::u16string(70, u'x'), std::u16string(64, u'x') + u"-8C28FE39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(IdentityFromText(c.text)), ToUtf8(c.identity)) << ToUtf8(c.text);

    // PackageIdentity falls back to the identity made from Title, and AppId takes precedence once
    // it is set.
    TSetupScript script;
    script.Title = u"My Library";
    EXPECT_EQ(PackageIdentity(script), u"My_Library");
    script.AppId = u"Vendor.Library";
    EXPECT_EQ(PackageIdentity(script), u"Vendor.Library");
}

TEST(PackageIdentity, VersionsCompareNumberByNumber) {
    struct Case {
        std::u16string a, b;
        int order;
    } cases[] = {
        {u"2", u"1", 1},          {u"1", u"2", -1},   {u"2.10", u"2.9", 1}, {u"2.1", u"2.1.0.0", 0},
        {u"2.1 beta", u"2.1", 0}, {u"1.9", u"2", -1}, {u"", u"0", 0},       {u"3.0.1", u"3", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << ToUtf8(c.a) << " vs " << ToUtf8(c.b);
}

// The record mixes non-ASCII identity, title and paths, a space in a file name, and an empty file
// with check {0, 0}. It is saved, then loaded back.
TEST(InstalledFiles, ReadBackAsWrittenSkippingWhatItDoesNotKnow) {
    test::TScratchFolder scratch;
    const TInstalledPackage written{u"Caf\u00E9.Pack",
                                    u"Caf\u00E9 \u4E2D",
                                    u"2.1",
                                    u"Kalvex",
                                    u"C:\\U\\setup.exe",
                                    {u"C:\\U\\Caf\u00E9.ini"},
                                    {u"C:\\Lib\\New"},
                                    {{u"C:\\Lib\\New\\a b.h", {12, 0x0A1B2C3D}}, {u"C:\\Lib\\\u4E2D.c", {0, 0}}}};
    // The list file is named after the identity with .files appended, inside the given folder. The
    // test reads it back through the name's UTF-8 form on the host.
    const std::u16string path = InstalledListPath(scratch / "", u"Caf\u00E9.Pack");
    SaveInstalledPackage(written, path);
    std::string text = test::ReadWholeFile(scratch.Host("Caf\xC3\xA9.Pack.files"));
    // The saved text starts with a byte-order mark and a header line and uses CRLF line ends. Each
    // file line holds the size, an eight-digit uppercase hex CRC and the path.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBFOrvik Packer installed files\r\n"));
    EXPECT_NE(text.find("\r\nFile=12 0A1B2C3D C:\\Lib\\New\\a b.h\r\n"), std::string::npos);

    // A later version's lines and a damaged file line are passed over.
    text += "Shortcut=C:\\x.lnk\r\nFile=12 XYZ C:\\bad\r\nFile=nonsense\r\n";
    // The appended lines are one unknown key and two File lines that do not parse. Loading still
    // succeeds and keeps only the two valid files.
    test::WriteWholeFile(scratch.Host("Caf\xC3\xA9.Pack.files"), text);
    const std::optional<TInstalledPackage> read = LoadInstalledPackage(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Identity, written.Identity);
    EXPECT_EQ(read->Title, written.Title);
    EXPECT_EQ(read->Version, written.Version);
    EXPECT_EQ(read->Uninstaller, written.Uninstaller);
    EXPECT_EQ(read->Records, written.Records);
    EXPECT_EQ(read->Folders, written.Folders);
    ASSERT_EQ(read->Files.size(), 2u);
    EXPECT_EQ(read->Files[0].Path, written.Files[0].Path);
    EXPECT_EQ(read->Files[0].Check, written.Files[0].Check);
    EXPECT_EQ(read->Files[1].Path, written.Files[1].Path);

    // A file without the header line gives no record, and so does a file that does not exist.
    test::WriteWholeFile(scratch.Host("other.files"), "[CONFIG]\r\n");
    EXPECT_FALSE(LoadInstalledPackage(scratch / "other.files"));
    EXPECT_FALSE(LoadInstalledPackage(scratch / "missing.files"));
}
