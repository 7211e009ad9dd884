#include "tests/support/scratch_folder.h"

#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using orvik::test::TScratchFolder;

namespace {

size_t EntriesIn(const TScratchFolder& folder) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.Host()), {}));
}

constexpr uint32_t kStamp = static_cast<uint32_t>(2011 - 1980) << 25 | 3u << 21 | 9u << 16 | 8u << 11 | 30u << 5 | 7u;

}  // namespace

// The time and the read-only attribute are given to the open file, so the
// target has them the moment it appears.
TEST(ReplacementFile, TheTargetAppearsWholeWithItsTimeAndAttributes) {
    TScratchFolder folder;
    folder.Write(u"target", "old");
    auto file = TReplacementFile::Create(folder / u"target");
    ASSERT_TRUE(file);
    file->WriteBuffer("new bytes", 9);
    EXPECT_EQ(folder.Read(u"target"), "old") << "untouched while the new file is written";
    EXPECT_EQ(EntriesIn(folder), 2u);
    ASSERT_TRUE(file->Replace({0, faReadOnly, DosTimeToFileTime(kStamp)}));
    file.reset();
    EXPECT_EQ(folder.Read(u"target"), "new bytes");
    EXPECT_EQ(GetLastWriteDosTime(folder / u"target"), kStamp);
    EXPECT_NE(GetAttributes(folder / u"target") & faReadOnly, 0u);
    EXPECT_EQ(EntriesIn(folder), 1u);
    SetAttributes(folder / u"target", 0);
}

// In the run's own folder the file is written under its name: one name to
// look up, and nothing of it is left when it is not finished.
TEST(ReplacementFile, InPlaceWritesUnderTheTargetsNameAndLeavesNothingUnfinished) {
    TScratchFolder folder;
    auto file = TReplacementFile::CreateInPlace(folder / u"entry");
    ASSERT_TRUE(file);
    EXPECT_TRUE(FileExists(folder / u"entry"));
    EXPECT_EQ(EntriesIn(folder), 1u);
    file->WriteBuffer("abc", 3);
    ASSERT_TRUE(file->Replace({}));
    file.reset();
    EXPECT_EQ(folder.Read(u"entry"), "abc");
    EXPECT_EQ(GetAttributes(folder / u"entry") & (faReadOnly | faHidden), 0u);

    auto unfinished = TReplacementFile::CreateInPlace(folder / u"broken");
    ASSERT_TRUE(unfinished);
    unfinished->WriteBuffer("ab", 2);
    unfinished.reset();
    EXPECT_FALSE(FileExists(folder / u"broken"));
    EXPECT_EQ(EntriesIn(folder), 1u);
}

// A name taken already (two entries of one name) is written beside and
// replaces the first only whole, as outside the run's folder.
TEST(ReplacementFile, InPlaceOverAnExistingFileWritesBesideIt) {
    TScratchFolder folder;
    folder.Write(u"entry", "first");
    auto file = TReplacementFile::CreateInPlace(folder / u"entry");
    ASSERT_TRUE(file);
    file->WriteBuffer("second", 6);
    EXPECT_EQ(folder.Read(u"entry"), "first");
    ASSERT_TRUE(file->Replace({}));
    file.reset();
    EXPECT_EQ(folder.Read(u"entry"), "second");
    EXPECT_EQ(EntriesIn(folder), 1u);

    auto dropped = TReplacementFile::CreateInPlace(folder / u"entry");
    ASSERT_TRUE(dropped);
    dropped.reset();
    EXPECT_EQ(folder.Read(u"entry"), "second") << "an unfinished second file leaves the first";
}
