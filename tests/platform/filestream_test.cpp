/*
 * Exercises TFileStream on files in a scratch folder. The tests cover creating, reopening and
 * truncating, and the difference between Read's short counts and ReadBuffer's exception. They also
 * check open and create errors with their messages, share modes on Windows, and seeks past 4 GiB.
 * Inner scopes close a stream before its file is reopened or read back through the folder.
 */
#include "platform/FileSystem.h"
#include "tests/support/scratch_folder.h"

#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orvik;
using orvik::test::TScratchFolder;

namespace {

// Reads from the current position to the end. ReadBuffer throws if fewer bytes arrive.
std::string ReadAll(TStream& stream) {
    std::string bytes(static_cast<size_t>(stream.Size() - stream.Position()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// True when the constructor succeeds, and the stream closes again at once. Only EFOpenError counts
// as failure; any other exception propagates to the test.
bool Opens(const std::u16string& name, uint16_t mode) {
    try {
        TFileStream stream(name, mode);
        return true;
    } catch (const EFOpenError&) {
        return false;
    }
}

}  // namespace

TEST(FileStream, CreateWritesAndReadOpensWhatWasWritten) {
    TScratchFolder folder;
    {
        TFileStream file(folder / u"data.bin", fmCreate);
        file.WriteBuffer("0123456789", 10);
        EXPECT_EQ(file.Size(), 10);
        // With size 10, seeking 3 back from the end gives 7, and 1 forward from there gives 8.
        EXPECT_EQ(file.Seek(-3, TSeekOrigin::soEnd), 7);
        EXPECT_EQ(file.Seek(1, TSeekOrigin::soCurrent), 8);
    }
    TFileStream file(folder / u"data.bin", fmOpenRead);
    EXPECT_EQ(file.FileName(), folder / u"data.bin");
    file.SetPosition(4);
    char buffer[16];
    // From position 4 of 10 bytes, Read returns the 6 left and then 0 at the end, without
    // throwing.
    EXPECT_EQ(file.Read(buffer, 16), 6);
    EXPECT_EQ(file.Read(buffer, 16), 0);
    EXPECT_EQ(file.Write("x", 1), 0);  // read-only handle
    file.SetPosition(8);
    // At position 8 only 2 of the 3 requested bytes remain, so ReadBuffer throws EReadError.
    EXPECT_THROW(file.ReadBuffer(buffer, 3), EReadError);
}

TEST(FileStream, CreateEmptiesAnExistingFile) {
    TScratchFolder folder;
    folder.Write(u"f", "old contents");
    // The temporary stream is destroyed at the end of this statement, closing the file before it
    // is read back.
    TFileStream(folder / u"f", fmCreate).WriteBuffer("new", 3);
    EXPECT_EQ(folder.Read(u"f"), "new");
}

TEST(FileStream, ReadWriteModeChangesBytesInPlaceAndSetSizeTruncates) {
    TScratchFolder folder;
    folder.Write(u"f", "abcdef");
    {
        TFileStream file(folder / u"f", fmOpenReadWrite | fmShareExclusive);
        file.SetPosition(2);
        file.WriteBuffer("XY", 2);
        // The content abcdef became abXYef, and SetSize(5) cuts off the last byte.
        file.SetSize(5);
        EXPECT_EQ(file.Position(), 5);
        file.SetPosition(0);
        EXPECT_EQ(ReadAll(file), "abXYe");
    }
    EXPECT_EQ(folder.Read(u"f"), "abXYe");
}

TEST(FileStream, OpenFailuresNameTheFileAndTheReason) {
    TScratchFolder folder;
    const std::u16string missing = folder / u"missing.bin";
    try {
        TFileStream file(missing, fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        // The message quotes the host form of the path and appends the system message for code 2.
        EXPECT_EQ(e.Message(), u"Cannot open file \"" + FromUtf8(ToHostPath(missing)) + u"\". " + SysErrorMessage(2));
    }
    // The folder path ends in a backslash and must still fail as an open error.
    EXPECT_FALSE(Opens(folder.Path(), fmOpenRead)) << "a folder is not a file";
}

TEST(FileStream, CreateFailureRaisesTheCreateError) {
    TScratchFolder folder;
    const std::u16string name = folder / u"no\\such\\folder.bin";
    try {
        TFileStream file(name, fmCreate);
        FAIL() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        // Only the prefix is checked, leaving the system reason after it free.
        EXPECT_NE(e.Message().find(u"Cannot create file \"" + FromUtf8(ToHostPath(name)) + u"\". "),
                  std::u16string::npos)
            << e.what();
    }
}

// Mode 64 reads a file that another handle is still writing (an installer
// reading its own image, a download still open in the browser).
TEST(FileStream, DenyNoneReadsAFileThatIsBeingWritten) {
    TScratchFolder folder;
    folder.Write(u"f", "");
    TFileStream writer(folder / u"f", fmOpenReadWrite | fmShareDenyNone);
    writer.WriteBuffer("first", 5);
    TFileStream reader(folder / u"f", 64);
    EXPECT_EQ(ReadAll(reader), "first");
    writer.WriteBuffer(" second", 7);
    // The reader sees the file grow to 5 + 7 = 12 bytes and continues from its position 5.
    EXPECT_EQ(reader.Size(), 12);
    EXPECT_EQ(ReadAll(reader), " second");
}

TEST(FileStream, ShareModesAreEnforced) {
#ifndef _WIN32
    GTEST_SKIP() << "the host has no share modes";
#else
    TScratchFolder folder;
    folder.Write(u"f", "data");
    const std::u16string name = folder / u"f";
    {
        TFileStream exclusive(name, fmOpenReadWrite | fmShareExclusive);  // mode 18
        EXPECT_FALSE(Opens(name, 64));
        EXPECT_FALSE(Opens(name, fmOpenRead));
    }
    {
        TFileStream denyWrite(name, fmOpenRead | fmShareDenyWrite);
        EXPECT_TRUE(Opens(name, 64)) << "deny-none reading is compatible with deny-write";
        EXPECT_FALSE(Opens(name, fmOpenReadWrite | fmShareDenyNone));
    }
    {
        TFileStream denyNone(name, 64);
        EXPECT_FALSE(Opens(name, fmOpenReadWrite | fmShareExclusive));
        EXPECT_TRUE(Opens(name, fmOpenReadWrite | fmShareDenyNone));
    }
    TFileStream creator(name, fmCreate);
    EXPECT_FALSE(Opens(name, 64)) << "a file being created is held exclusively";
#endif
}

TEST(FileStream, LargeOffsetsUse64Bits) {
    TScratchFolder folder;
    TFileStream file(folder / u"sparse", fmCreate);
    // 2^32 + 7 = 4,294,967,303 is a position that 32 bits cannot hold.
    const int64_t far = (int64_t{1} << 32) + 7;
    ASSERT_EQ(file.Seek(far, TSeekOrigin::soBeginning), far);
    file.WriteBuffer("z", 1);
    EXPECT_EQ(file.Size(), far + 1);
    // SetSize cuts the file from 4,294,967,304 bytes down to 3.
    file.SetSize(3);
}
