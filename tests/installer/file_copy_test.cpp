// Installing one file: a destination that exists is kept, a failed copy
// leaves nothing behind, and a file's size and CRC-32 are what was packed.
#include "installer/FileCheck.h"
#include "installer/InstallProgress.h"
#include "tests/support/crc32.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::ReadWholeFile;
using orvik::test::WriteWholeFile;

// Three outcomes of CopyNewFile share one scratch folder. A new destination gets the source's
// bytes and crCopied. A destination that already exists keeps its own bytes and gives crKept. A
// missing source gives crFailed, and the destination is never created.
TEST(CopyNewFile, CopiesKeepsOrFailsWithoutLeavingAPart) {
    test::TScratchFolder scratch;
    WriteWholeFile(scratch.Host("source.bin"), "new bytes");
    WriteWholeFile(scratch.Host("existing.bin"), "the user's own");
    EXPECT_EQ(CopyNewFile(scratch / "source.bin", scratch / "copy.bin"), TCopyResult::crCopied);
    EXPECT_EQ(ReadWholeFile(scratch.Host("copy.bin")), "new bytes");
    EXPECT_EQ(CopyNewFile(scratch / "source.bin", scratch / "existing.bin"), TCopyResult::crKept);
    EXPECT_EQ(ReadWholeFile(scratch.Host("existing.bin")), "the user's own");
    EXPECT_EQ(CopyNewFile(scratch / "missing.bin", scratch / "none.bin"), TCopyResult::crFailed);
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("none.bin")));
}

#ifndef _WIN32
// Built only off Windows. A 600 KiB source copied under a 188 KiB file size cap must fail partway
// through, and the partial copy must not remain afterwards.
TEST(CopyNewFile, ACopyThatRunsOutOfSpaceMidwayLeavesNothing) {
    test::TScratchFolder scratch;
    WriteWholeFile(scratch.Host("big.bin"), std::string(600 * 1024, 'b'));
    {
        // The cap holds only inside this block, so the existence check below runs with the usual
        // limits.
        test::TFileSizeLimit full(188 * 1024);
        EXPECT_EQ(CopyNewFile(scratch / "big.bin", scratch / "copy.bin"), TCopyResult::crFailed);
    }
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("copy.bin")));
}
#endif

// CheckFile gives the byte count and the CRC-32 from the test's own Crc32Of. An empty file gives
// size 0 and CRC 0, and a missing file gives nullopt rather than a zero check.
TEST(CheckFile, SizeAndCrc32OfTheBytesOrNothing) {
    test::TScratchFolder scratch;
    const std::string bytes = std::string(200 * 1024, 'x') + "end";
    WriteWholeFile(scratch.Host("file.bin"), bytes);
    WriteWholeFile(scratch.Host("empty.bin"), "");
    EXPECT_EQ(CheckFile(scratch / "file.bin"), (TFileCheck{int64_t(bytes.size()), test::Crc32Of(bytes)}));
    EXPECT_EQ(CheckFile(scratch / "empty.bin"), (TFileCheck{0, 0}));
    EXPECT_EQ(CheckFile(scratch / "missing.bin"), std::nullopt);
}
