/*
 * Exercises the archive utilities: backslash-based path splitting and classification, file-spec
 * splitting, wildcard mask matching, whole percentages and spanned-volume naming. It also covers
 * file services run inside a per-test scratch folder: folder checks and creation, temporary names,
 * free space, copying, DOS time stamps and attribute bits. The path cases fix the exact results
 * for drive letters, UNC prefixes, trailing separators and forward slashes, which PathPartOf,
 * NamePartOf and FolderPartOf must keep consistent with each other.
 */
#include "archive/AbUtils.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Percent.h"
#include "platform/Text.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

// Only backslashes split a path, so "rel\\x/y" keeps "x/y" as its name. The folder part is the
// path part without its trailing backslash, except for a root such as "C:\\" or "\\", which keeps
// it.
TEST(PathVocabulary, PartsAndKinds) {
    struct Case {
        std::u16string path, pathPart, namePart, folderPart;
    };
    const Case cases[] = {
        {u"C:\\dir\\file.txt", u"C:\\dir\\", u"file.txt", u"C:\\dir"},
        {u"C:\\file.txt", u"C:\\", u"file.txt", u"C:\\"},
        {u"C:file.txt", u"C:", u"file.txt", u"C:"},
        {u"\\file.txt", u"\\", u"file.txt", u"\\"},
        {u"file.txt", u"", u"file.txt", u""},
        {u"a\\b\\", u"a\\b\\", u"", u"a\\b"},
        {u"\\\\server\\share\\x", u"\\\\server\\share\\", u"x", u"\\\\server\\share"},
        {u"", u"", u"", u""},
        {u"rel\\x/y", u"rel\\", u"x/y", u"rel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pathPart, PathPartOf(c.path));
        EXPECT_EQ(c.namePart, NamePartOf(c.path));
        EXPECT_EQ(c.folderPart, FolderPartOf(c.path));
    }
    // A leading single backslash counts as relative, while a drive letter makes a path absolute
    // even without a backslash. A doubled backslash anywhere, as in "a\\\\b", also counts as
    // absolute.
    EXPECT_EQ(TAbPathKind::pkNameOnly, PathKindOf(u"file.txt"));
    EXPECT_EQ(TAbPathKind::pkRelative, PathKindOf(u"dir/file.txt"));
    EXPECT_EQ(TAbPathKind::pkRelative, PathKindOf(u"\\file.txt"));
    EXPECT_EQ(TAbPathKind::pkAbsolute, PathKindOf(u"C:file.txt"));
    EXPECT_EQ(TAbPathKind::pkAbsolute, PathKindOf(u"\\\\server\\share\\a.zip"));
    EXPECT_EQ(TAbPathKind::pkAbsolute, PathKindOf(u"a\\\\b"));
}

// RemoveTrailingBackslash leaves a trailing forward slash alone. BeforeNthBackslash gives the
// zero-based index of the nth backslash: in "C:\\a\\b" the backslashes sit at 2 and 4, and n = 3
// yields 6, the string's length, because there is no third.
TEST(PathVocabulary, SeparatorsAndBackslashPositions) {
    std::u16string text = u"a/b/c";
    BackslashSeparators(text);
    EXPECT_EQ(u"a\\b\\c", text);
    EXPECT_EQ(u"a/", RemoveTrailingBackslash(u"a/"));
    EXPECT_EQ(u"a", RemoveTrailingBackslash(u"a\\"));
    EXPECT_EQ(4, BeforeNthBackslash(u"C:\\a\\b", 2));
    EXPECT_EQ(6, BeforeNthBackslash(u"C:\\a\\b", 3));
    EXPECT_EQ(2, BeforeNthBackslash(u"C:\\a\\b", 1));
}

// Each output starts as "?" to show that SplitFileSpec overwrites all three. Forward slashes
// become backslashes in the path part, which keeps its trailing backslash. For UNC specs the drive
// holds server and share without a trailing separator.
TEST(PathVocabulary, SplitFileSpec) {
    struct Case {
        std::u16string spec, drive, path, name;
    };
    const Case cases[] = {
        {u"C:\\dir\\*.txt", u"C:", u"dir\\", u"*.txt"},
        {u"\\\\server\\share\\dir\\x.txt", u"\\\\server\\share", u"dir\\", u"x.txt"},
        {u"C:x.txt", u"C:", u"", u"x.txt"},
        {u"docs/sub/*.txt", u"", u"docs\\sub\\", u"*.txt"},
        {u"*.*", u"", u"", u"*.*"},
    };
    for (const Case& c : cases) {
        std::u16string drive = u"?", path = u"?", name = u"?";
        SplitFileSpec(c.spec, drive, path, name);
        EXPECT_EQ(c.drive, drive);
        EXPECT_EQ(c.path, path);
        EXPECT_EQ(c.name, name);
    }
}

// Matching ignores case only for ASCII: "ä" does not match "Ä". "*.*" accepts names without a dot
// but rejects an empty name and a name ending in a backslash. "?" takes exactly one character, and
// an empty mask matches only an empty name. "DOCS\\*.txt" rejects a deeper level, while "*\\*.txt"
// accepts one or two folder levels.
TEST(FileMask, Matches) {
    struct Case {
        std::u16string name, mask;
        bool matches;
    };
    const Case cases[] = {
        {u"readme", u"*.*", true},
        {u"readme.txt", u"*.*", true},
        {u"docs\\sub\\readme.txt", u"*.*", true},
        {u"docs\\", u"*.*", false},
        {u"", u"*", false},
        {u"README.TXT", u"*.txt", true},
        {u"a.txt", u"?.TXT", true},
        {u".txt", u"?.TXT", false},
        {u"ab.txt", u"?.TXT", false},
        {u"A", u"A*", true},
        {u"XY", u"*X*Y", true},
        {u"ABXCDY", u"*X*Y", true},
        {u"ABXCD", u"*X*Y", false},
        {u"docs\\a.txt", u"DOCS\\*.txt", true},
        {u"DOCS\\SUB\\a.txt", u"DOCS\\*.txt", false},
        {u"x\\a.txt", u"*\\*.txt", true},
        {u"x\\y\\a.txt", u"*\\*.txt", true},
        {u"a.txt", u"*\\*.txt", false},
        {u"", u"", true},
        {u"a", u"", false},
        {u"\u00e4.txt", u"\u00c4.txt", false},
        {u"abc", u"a?c", true},
        {u"ac", u"a?c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, MatchesFileMask(c.name, c.mask)) << ToUtf8(c.name) << " ~ " << ToUtf8(c.mask);
}

// A zero or negative total gives 0, and done above total is capped at 100. 2 of 3 gives 66, yet
// 16384000 of 16384001 gives 100, so the result is not a plain truncation. Values near the int32
// limit still give 99.
TEST(PercentOf, WholePercentages) {
    const std::tuple<int32_t, int32_t, int> cases[] = {
        {5, 0, 0},
        {0, 5, 0},
        {1, 3, 33},
        {2, 3, 66},
        {7, 7, 100},
        {300, 200, 100},
        {10000000, 20000000, 50},
        {16384000, 16384001, 100},
        {1, -4, 0},
        {2147483000, 2147483647, 99},
    };
    for (const auto& [done, total, percent] : cases)
        EXPECT_EQ(percent, PercentOf(done, total)) << done << " of " << total;
}

// The extension is replaced by the volume number plus one in two digits, keeping the extension's
// first letter when there is one, so 5 gives "Z06". Volume 99 wraps to "00". A missing extension
// or a bare dot gets ".NN", and a dot in the folder part is not taken as an extension.
TEST(NextVolumeName, ReplacesTheExtension) {
    const std::tuple<std::u16string, uint16_t, std::u16string> cases[] = {
        {u"C:\\set\\a.ZIP", 0, u"C:\\set\\a.Z01"},  {u"C:\\set\\a.ZIP", 5, u"C:\\set\\a.Z06"},
        {u"C:\\set\\a.ZIP", 99, u"C:\\set\\a.Z00"}, {u"C:\\set\\a", 0, u"C:\\set\\a.01"},
        {u"C:\\set\\a.", 1, u"C:\\set\\a.02"},      {u"C:\\set.d\\a", 2, u"C:\\set.d\\a.03"},
    };
    for (auto [name, volume, expected] : cases) {
        NextVolumeName(name, volume);
        EXPECT_EQ(expected, name);
    }
}

// Each test gets its own scratch folder. Path() ends in a backslash, and the / operator joins a
// relative name onto it.
class FileServices : public ::testing::Test {
protected:
    test::TScratchFolder scratch;
};

TEST_F(FileServices, FolderExistsAndChains) {
    // FolderExists is false for a missing name, for a path ending in a wildcard, and for a regular
    // file.
    EXPECT_TRUE(FolderExists(RemoveTrailingBackslash(scratch.Path())));
    EXPECT_FALSE(FolderExists(scratch / u"missing"));
    EXPECT_FALSE(FolderExists(scratch.Path() + u"*"));
    scratch.Write(u"file", "x");
    EXPECT_FALSE(FolderExists(scratch / u"file"));

    // MakeFolderChain creates every missing level, accepts a trailing backslash, and throws
    // EInOutError when a level is an existing file.
    MakeFolderChain(scratch / u"a\\b\\c");
    EXPECT_TRUE(FolderExists(scratch / u"a"));
    EXPECT_TRUE(FolderExists(scratch / u"a\\b\\c"));
    MakeFolderChain(scratch / u"a\\b\\c\\d\\");
    EXPECT_TRUE(FolderExists(scratch / u"a\\b\\c\\d"));
    EXPECT_THROW(MakeFolderChain(scratch / u"file\\sub"), EInOutError);
}

// In an existing folder, a unique file is created with the prefix and ".tmp". For a missing
// folder, the name falls under TempFolderPath and the file exists there, since deleting it
// succeeds.
TEST_F(FileServices, TemporaryNames) {
    const std::u16string created = NewTempFileName(scratch.Path(), true);
    EXPECT_EQ(scratch.Path(), PathPartOf(created));
    EXPECT_TRUE(NamePartOf(created).starts_with(kTempFilePrefix));
    EXPECT_TRUE(created.ends_with(u".tmp"));
    EXPECT_TRUE(FileExists(created));
    EXPECT_NE(created, NewTempFileName(scratch.Path(), true));

    const std::u16string reserved = NewTempFileName(scratch / u"missing", true);
    EXPECT_EQ(TempFolderPath(), PathPartOf(reserved));
    EXPECT_TRUE(DeleteFileAt(reserved));
    EXPECT_TRUE(TempFolderPath().ends_with(u'\\'));
}

// Free space is positive and no larger than 2147483647 for a path on a drive, and -1 for relative
// names with no drive or root.
TEST_F(FileServices, FreeSpaceAndDrives) {
    const int64_t free = FreeSpaceOf(scratch / u"x.zip");
    EXPECT_GT(free, 0);
    EXPECT_LE(free, 2147483647);
    EXPECT_EQ(-1, FreeSpaceOf(u"x.zip"));
    EXPECT_EQ(-1, FreeSpaceOf(u"dir\\x.zip"));
    EXPECT_FALSE(IsRemovableDrive(scratch / u"x.zip"));
}

// With the third argument true, CopyDiskFile refuses to overwrite an existing target and returns
// false.
TEST_F(FileServices, CopyStampAndAttributes) {
    scratch.Write(u"source", "data");
    EXPECT_TRUE(CopyDiskFile(scratch / u"source", scratch / u"target", false));
    EXPECT_EQ("data", scratch.Read(u"target"));
    scratch.Write(u"source", "new");
    EXPECT_FALSE(CopyDiskFile(scratch / u"source", scratch / u"target", true));
    EXPECT_TRUE(CopyDiskFile(scratch / u"source", scratch / u"target", false));
    EXPECT_EQ("new", scratch.Read(u"target"));

    // The date fields go in the high half (years since 1980 shifted by 9, month by 5, then day)
    // and the time fields in the low half (hour shifted by 11, minute by 5, then two-second
    // units). Reading back must give the same word.
    const uint32_t stamp = (((2021 - 1980) << 9 | 6 << 5 | 15) << 16) | (13 << 11 | 45 << 5 | 10);
    EXPECT_EQ(0u, SetFileDosStamp(scratch / u"target", stamp));
    EXPECT_EQ(stamp, GetLastWriteDosTime(scratch / u"target"));
    EXPECT_NE(0u, SetFileDosStamp(scratch / u"missing", stamp));

    // As with SetFileDosStamp, 0 means success and nonzero means failure, here for a missing file.
    EXPECT_EQ(0u, SetFileAttributeBits(scratch / u"target", faReadOnly));
    EXPECT_NE(0u, GetAttributes(scratch / u"target") & faReadOnly);
    EXPECT_NE(0u, SetFileAttributeBits(scratch / u"missing", faArchive));
}

}  // namespace
}  // namespace orvik
