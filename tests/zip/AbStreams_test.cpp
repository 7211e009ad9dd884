/*
 * Checks a temporary-file stream. A new stream creates a file in the temp folder whose name starts
 * with the temp prefix, and it reads back what it wrote. The file stays after destruction when the
 * stream was constructed with false and is deleted when it was constructed with true.
 */
#include "zip/AbTempFileStream.h"

#include "archive/AbUtils.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "tests/support/whole_file.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

TEST(TempFileStream, KeepsOrDeletesItsFile) {
    std::u16string kept, deleted;
    {
        TAbTempFileStream stream(false);
        kept = stream.TempFileName();
        EXPECT_EQ(TempFolderPath(), PathPartOf(kept));
        EXPECT_TRUE(NamePartOf(kept).starts_with(kTempFilePrefix));
        stream.WriteBuffer("data", 4);
        stream.SetPosition(0);
        char back[4];
        stream.ReadBuffer(back, 4);
        EXPECT_EQ("data", std::string(back, 4));
#ifdef _WIN32
        // While the stream is open, opening its file again must fail, even with share-deny-none.
        EXPECT_THROW(TFileStream(kept, fmOpenRead | fmShareDenyNone), EFOpenError);  // opened exclusively
#endif
    }
    {
        TAbTempFileStream stream(true);
        deleted = stream.TempFileName();
        EXPECT_TRUE(FileExists(deleted));
    }
    EXPECT_TRUE(FileExists(kept));
    EXPECT_EQ("data", test::ReadWholeFile(kept));
    EXPECT_FALSE(FileExists(deleted));
    // The file that was kept is removed by the test itself.
    DeleteFileAt(kept);
}

}  // namespace
}  // namespace orvik
