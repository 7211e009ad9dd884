/*
 * Checks the file-system wrappers against a real disk: temporary names, DOS and file times, folder
 * creation and existence tests, the current folder and path expansion, copy, move and delete,
 * drive queries and the mapping of Windows paths onto the host. Most tests work in their own
 * TScratchFolder. Its Path() ends with a backslash, its `/` joins a relative name under it, and
 * its Write and Read take names relative to it. Failures are checked as well as successes:
 * SetLastWriteDosTime returns 0 or an error code, TempFileName returns an empty string, and
 * CopyFileTo and DeleteFileAt return false and leave the code in LastOSError.
 */
#include "tests/support/scratch_folder.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

using namespace orvik;
using orvik::test::TScratchFolder;

namespace {

// "<prefix><1 to 4 hex digits>.tmp", as GetTempFileNameW names them.
bool IsTempName(const std::u16string& name, const std::u16string& prefix) {
    // For prefix "VMS" and name "VMS1A2F.tmp" (11 characters) the digit count is 11 - 3 - 4 = 4.
    // The length test runs before digits > 4 is looked at, so it rejects names too short to hold
    // even one digit.
    const size_t digits = name.size() - prefix.size() - 4;
    if (!name.starts_with(prefix) || !name.ends_with(u".tmp") || name.size() < prefix.size() + 5 || digits > 4)
        return false;
    // The digits are upper-cased first, so lower-case hex digits pass as well.
    const std::u16string hex = AsciiUpperCase(name.substr(prefix.size(), digits));
    return hex.find_first_not_of(u"0123456789ABCDEF") == std::u16string::npos;
}

// Packs a date and time in the DOS layout: years since 1980 from bit 25, month from bit 21, day
// from bit 16, hour from bit 11, minute from bit 5, and seconds halved in the low five bits.
// DosDateTime(1980, 1, 1, 0, 0, 0) is 1 << 21 | 1 << 16 = 0x210000. Odd seconds are lost, so the
// stamps below use even ones. No field is range-checked, which lets the tests build a month of 13
// or a day of 0.
constexpr uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<uint32_t>(year - 1980) << 25 | static_cast<uint32_t>(month) << 21 |
           static_cast<uint32_t>(day) << 16 | static_cast<uint32_t>(hour) << 11 | static_cast<uint32_t>(minute) << 5 |
           static_cast<uint32_t>(second / 2);
}

}  // namespace

TEST(TempFiles, TempPathIsAnExistingFolderWithItsBackslash) {
    const std::u16string path = TempPath();
    EXPECT_TRUE(path.ends_with(u'\\')) << ToUtf8(path);
    // A colon in the second place means the path starts with a drive letter.
    EXPECT_EQ(path[1], u':') << ToUtf8(path);
    EXPECT_TRUE(DirectoryExists(path));
}

TEST(TempFiles, NamesArePrefixHexDotTmpAndCreatedEmpty) {
    TScratchFolder folder;
    std::set<std::u16string> names;
    for (int i = 0; i < 20; ++i) {
        // The prefix is given as four letters, but the check below expects only "VMS": like
        // GetTempFileNameW, the name keeps just the first three.
        const std::u16string name = TempFileName(folder.Path(), u"VMSX");
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(name.starts_with(folder.Path()));
        EXPECT_TRUE(IsTempName(name.substr(folder.Path().size()), u"VMS")) << ToUtf8(name);
        EXPECT_TRUE(FileExists(name));
        // Each name is created as an empty file, which also keeps a later call from handing out
        // the same name.
        EXPECT_EQ(folder.Read(name.substr(folder.Path().size())), "");
        names.insert(name);
    }
    // Twenty distinct names means no call returned a name that was already taken.
    EXPECT_EQ(names.size(), 20u);
}

TEST(TempFiles, FolderWithoutBackslashAndMissingFolder) {
    TScratchFolder folder;
    std::u16string bare = folder.Path();
    bare.pop_back();
    // A folder given without its final backslash still yields a name inside it, as the folder path
    // plus the prefix shows.
    EXPECT_TRUE(TempFileName(bare, u"ab").starts_with(folder.Path() + u"ab"));
    // A folder that does not exist yields an empty string instead of a name.
    EXPECT_EQ(TempFileName(folder / u"missing\\", u"VMS"), u"");
}

TEST(FileTimes, DosTimeRoundTripsAsLocalTime) {
    TScratchFolder folder;
    folder.Write(u"f", "x");
    for (const uint32_t stamp : {DosDateTime(1980, 1, 1, 0, 0, 0), DosDateTime(2001, 7, 14, 13, 45, 58),
                                 DosDateTime(2024, 1, 15, 23, 59, 30), DosDateTime(2099, 12, 31, 12, 0, 2)}) {
        // A result of 0 is success. Reading back must then give the very same stamp, so the value
        // survives the conversion both ways across the range from 1980 to 2099.
        EXPECT_EQ(SetLastWriteDosTime(folder / u"f", stamp), 0u);
        EXPECT_EQ(GetLastWriteDosTime(folder / u"f"), stamp) << std::hex << stamp;
    }
}

TEST(FileTimes, DosTimeAsFileTime) {
    TScratchFolder folder;
    folder.Write(u"f", "x");
    const uint32_t stamp = DosDateTime(2001, 7, 14, 13, 45, 58);
    const std::optional<int64_t> fileTime = DosTimeToFileTime(stamp);
    ASSERT_TRUE(fileTime);
    // File times count 100-nanosecond ticks, so a multiple of 10,000,000 is a whole second, which
    // is all a DOS stamp can hold.
    EXPECT_EQ(*fileTime % 10'000'000, 0) << "whole seconds";
    EXPECT_EQ(SetLastWriteFileTime(folder / u"f", *fileTime), 0u);
    EXPECT_EQ(GetLastWriteDosTime(folder / u"f"), stamp);
    // An impossible date has no file time, so the optional comes back empty.
    EXPECT_FALSE(DosTimeToFileTime(DosDateTime(2020, 13, 1, 0, 0, 0))) << "month 13";
    EXPECT_FALSE(DosTimeToFileTime(DosDateTime(2020, 1, 0, 0, 0, 0))) << "day 0";
}

TEST(FileTimes, FailuresAreReported) {
    TScratchFolder folder;
    folder.Write(u"f", "x");
    // Failures come back as a nonzero code instead of 0.
    EXPECT_NE(SetLastWriteDosTime(folder / u"f", DosDateTime(2020, 13, 1, 0, 0, 0)), 0u) << "month 13";
    EXPECT_NE(SetLastWriteDosTime(folder / u"missing", DosDateTime(2020, 1, 1, 0, 0, 0)), 0u);
    // Reading the time of a missing file yields 0.
    EXPECT_EQ(GetLastWriteDosTime(folder / u"missing"), 0u);
}

TEST(Folders, ForceDirectoriesBuildsTheWholeChain) {
    TScratchFolder folder;
    // The trailing backslash is accepted, and none of a, b or c exists before the call.
    const std::u16string deep = folder / u"a\\b\\c\\";
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(folder / u"a\\b\\c"));
    // Calling again on a chain that already exists counts as success.
    EXPECT_TRUE(ForceDirectories(deep)) << "already there";
    EXPECT_FALSE(CreateDir(folder / u"a")) << "CreateDir of an existing folder";
    EXPECT_FALSE(CreateDir(folder / u"x\\y")) << "CreateDir makes one level only";
    folder.Write(u"file", "");
    // A file standing where a folder must go makes the call fail.
    EXPECT_FALSE(ForceDirectories(folder / u"file\\sub"));
    EXPECT_FALSE(ForceDirectories(u""));
}

// The install run records the folders it made, for its uninstaller: only
// those, outermost first, and none that were there before.
TEST(Folders, ForceDirectoriesNamesTheFoldersItMade) {
    TScratchFolder folder;
    ASSERT_TRUE(ForceDirectories(folder / u"a"));
    std::vector<std::u16string> made;
    // Only b and c are new, since a was made above, and they are listed outermost first.
    EXPECT_TRUE(ForceDirectories(folder / u"a\\b\\c\\", &made));
    EXPECT_EQ(made, (std::vector<std::u16string>{folder / u"a\\b", folder / u"a\\b\\c"}));
    EXPECT_TRUE(ForceDirectories(folder / u"a\\b\\c", &made));
    // A call that makes nothing leaves the list as it was, with two entries.
    EXPECT_EQ(made.size(), 2u) << "already there";
    folder.Write(u"file", "");
    EXPECT_FALSE(ForceDirectories(folder / u"file\\sub\\deeper", &made));
    // The failing call also leaves the list unchanged.
    EXPECT_EQ(made.size(), 2u) << "a file in the way";
}

TEST(Folders, ExistenceTellsFilesFromFolders) {
    TScratchFolder folder;
    folder.Write(u"file", "");
    EXPECT_TRUE(FileExists(folder / u"file"));
    EXPECT_FALSE(DirectoryExists(folder / u"file"));
    EXPECT_TRUE(DirectoryExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(folder / u"none"));
    // A missing name yields kInvalidAttributes, so callers must check for it before testing any
    // bit.
    EXPECT_EQ(GetAttributes(folder / u"none"), kInvalidAttributes);
    EXPECT_NE(GetAttributes(folder.Path()) & faDirectory, 0u);
    EXPECT_EQ(GetAttributes(folder / u"file") & faDirectory, 0u);
    folder.Write(u"sized", "12345");
    EXPECT_EQ(FileSizeAt(folder / u"sized"), 5);
    EXPECT_EQ(FileSizeAt(folder / u"none"), -1);
    // FileSizeAt gives -1 for a missing name and for a folder alike.
    EXPECT_EQ(FileSizeAt(folder.Path()), -1) << "a folder";
}

TEST(Folders, CurrentFolderAndExpandFileName) {
    TScratchFolder folder;
    // The current folder is shared by the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    const std::u16string previous = GetCurrentDir();
    ASSERT_TRUE(ForceDirectories(folder / u"sub"));
    ASSERT_TRUE(SetCurrentDir(folder / u"sub"));
    // The comparison ignores ASCII case.
    EXPECT_TRUE(SameTextAscii(GetCurrentDir(), folder / u"sub"));
    EXPECT_TRUE(SameTextAscii(ExpandFileName(u"x.txt"), folder / u"sub\\x.txt"));
    // Relative names resolve against the current folder: from sub, ".." climbs to the scratch
    // folder and "." is dropped.
    EXPECT_TRUE(SameTextAscii(ExpandFileName(u"..\\y\\.\\z"), folder / u"y\\z"));
    // Forward slashes come back as backslashes.
    EXPECT_TRUE(SameTextAscii(ExpandFileName(u"a/b"), folder / u"sub\\a\\b"));
    // Absolute names ignore the current folder. "one\.." collapses, and the trailing backslash is
    // kept.
    EXPECT_EQ(ExpandFileName(u"C:\\one\\..\\two\\"), u"C:\\two\\");
    // A ".." above a drive root stays at the root.
    EXPECT_EQ(ExpandFileName(u"C:\\.."), u"C:\\");
    EXPECT_TRUE(SetCurrentDir(previous));
    EXPECT_FALSE(SetCurrentDir(folder / u"missing"));
}

TEST(FileOperations, CopyKeepsContentsAndHonoursFailIfExists) {
    TScratchFolder folder;
    folder.Write(u"a", "alpha");
    folder.Write(u"b", "beta");
    // Giving the source a known time lets the test check that the copy keeps it.
    ASSERT_EQ(SetLastWriteDosTime(folder / u"a", DosDateTime(2010, 5, 6, 7, 8, 10)), 0u);
    // With fail-if-exists set, the existing target is left alone and the error is 80, the Win32
    // file-exists code.
    EXPECT_FALSE(CopyFileTo(folder / u"a", folder / u"b", true));
    EXPECT_EQ(LastOSError(), 80u);
    EXPECT_EQ(folder.Read(u"b"), "beta");
    EXPECT_TRUE(CopyFileTo(folder / u"a", folder / u"b", false));
    EXPECT_EQ(folder.Read(u"b"), "alpha");
    EXPECT_TRUE(CopyFileTo(folder / u"a", folder / u"c", true));
    EXPECT_EQ(GetLastWriteDosTime(folder / u"c"), DosDateTime(2010, 5, 6, 7, 8, 10));
    EXPECT_FALSE(CopyFileTo(folder / u"missing", folder / u"d", false));
    // Code 2 means the file was not found, and no destination is created.
    EXPECT_EQ(LastOSError(), 2u);
    EXPECT_FALSE(FileExists(folder / u"d"));
}

TEST(FileOperations, MoveNeverReplaces) {
    TScratchFolder folder;
    folder.Write(u"a", "alpha");
    folder.Write(u"b", "beta");
    // Unlike CopyFileTo there is no overwrite flag: an existing target makes the move fail and
    // stays as it was.
    EXPECT_FALSE(MoveFileTo(folder / u"a", folder / u"b"));
    EXPECT_EQ(folder.Read(u"b"), "beta");
    EXPECT_TRUE(MoveFileTo(folder / u"a", folder / u"c"));
    EXPECT_FALSE(FileExists(folder / u"a"));
    EXPECT_EQ(folder.Read(u"c"), "alpha");
}

TEST(FileOperations, ReadOnlyFilesAreNotDeleted) {
    TScratchFolder folder;
    folder.Write(u"f", "x");
    const std::u16string name = folder / u"f";
    ASSERT_TRUE(SetAttributes(name, faReadOnly));
    EXPECT_NE(GetAttributes(name) & faReadOnly, 0u);
    EXPECT_FALSE(DeleteFileAt(name));
    // Code 5 is the access-denied code.
    EXPECT_EQ(LastOSError(), 5u);
    EXPECT_TRUE(FileExists(name));
    // SetAttributes replaces the whole set, so setting only faArchive clears read-only.
    ASSERT_TRUE(SetAttributes(name, faArchive));
    EXPECT_EQ(GetAttributes(name) & faReadOnly, 0u);
    EXPECT_TRUE(DeleteFileAt(name));
    EXPECT_FALSE(FileExists(name));
    // A second delete finds nothing and reports not-found (2).
    EXPECT_FALSE(DeleteFileAt(name));
    EXPECT_EQ(LastOSError(), 2u);
    EXPECT_FALSE(DeleteFileAt(folder.Path())) << "folders are not files";
}

TEST(FileOperations, FlushWritesAnOpenFile) {
    TScratchFolder folder;
    TFileStream file(folder / u"f", fmCreate);
    file.WriteBuffer("data", 4);
    // Flushing uses the stream's OS handle, taken while the stream is still open.
    EXPECT_TRUE(FlushHandle(file.Handle()));
}

TEST(Drives, TheTemporaryFoldersDriveIsAFixedDiskWithSpace) {
    // The first three characters of the temporary path, such as "C:\", form its drive root.
    const std::u16string root = TempPath().substr(0, 3);
    EXPECT_EQ(DriveTypeOf(root), TDriveType::Fixed) << ToUtf8(root);
    EXPECT_GT(FreeBytesAvailable(TempPath()), 0);
    // A missing folder yields -1 instead of a free-space figure.
    EXPECT_EQ(FreeBytesAvailable(TempPath() + u"no-such-folder\\"), -1);
}

TEST(Drives, AnUnknownDriveHasNoRoot) {
    // The test relies on no drive Q: being mapped.
    EXPECT_EQ(DriveTypeOf(u"Q:\\"), TDriveType::NoRootDir);
    EXPECT_FALSE(DirectoryExists(u"Q:\\"));
}

TEST(Process, ExecutableFileNameIsThisTest) {
    const std::u16string self = ExecutableFileName();
    EXPECT_TRUE(FileExists(self)) << ToUtf8(self);
    // The executable's file name carries the test target's name.
    EXPECT_NE(ToUtf8(self).find("platform_filesystem_test"), std::string::npos) << ToUtf8(self);
}

// The OS's own texts, without the final period and line break.
TEST(Errors, OsErrorTexts) {
    // Each of these Win32 codes must give a real text with its end trimmed.
    for (const uint32_t code : {2u, 3u, 5u, 32u, 80u, 112u}) {
        const std::u16string text = SysErrorMessage(code);
        EXPECT_GT(text.size(), 5u) << code;
        EXPECT_FALSE(text.ends_with(u'.') || text.ends_with(u'\n') || text.ends_with(u' ')) << ToUtf8(text);
    }
#ifndef _WIN32
    // On other hosts the exact text for code 2 is fixed.
    EXPECT_EQ(SysErrorMessage(2), u"The system cannot find the file specified");
#endif
}

TEST(HostPaths, WindowsPathsMapAsWineMapsThem) {
    // Host paths land on drive Z:, with "/" as "Z:\" and slashes turned into backslashes.
    EXPECT_EQ(FromHostPath("/x/y"), u"Z:\\x\\y");
    EXPECT_EQ(FromHostPath("/"), u"Z:\\");
#ifdef _WIN32
    // On Windows the path itself stays as it is; only its encoding changes, from UTF-16 to UTF-8.
    EXPECT_EQ(ToHostPath(u"C:\\\u00E9"), "C:\\\xC3\xA9") << "Windows paths are the host's own";
#else
    EXPECT_EQ(ToHostPath(u"Z:\\tmp\\x"), "/tmp/x");
    // Drive letters match in either case.
    EXPECT_EQ(ToHostPath(u"z:\\"), "/");
    // A relative name only has its separators swapped.
    EXPECT_EQ(ToHostPath(u"relative\\name"), "relative/name");
    ::setenv("ORVIK_DRIVE_C", "/srv/c/", 1);
    // ORVIK_DRIVE_C names the host folder for drive C:, and the rest of the path is appended to
    // it.
    EXPECT_EQ(ToHostPath(u"C:\\Program Files\\a"), "/srv/c/Program Files/a");
    EXPECT_EQ(ToHostPath(u"c:\\"), "/srv/c/");
    ::unsetenv("ORVIK_DRIVE_C");
    // With the variable removed, C: maps nowhere, so it does not exist on the host.
    EXPECT_FALSE(DirectoryExists(u"C:\\"));
    EXPECT_FALSE(DirectoryExists(u"\\\\server\\share\\")) << "no UNC shares on the host";
#endif
}
