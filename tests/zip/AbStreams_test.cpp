#include "zip/AbSpanSt.h"
#include "zip/AbTempFileStream.h"

#include "archive/AbExcept.h"
#include "archive/AbUtils.h"
#include "platform/FileSystem.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orvik {
namespace {

using test::Bytes;

class SpanStream : public ::testing::Test {
protected:
    std::u16string Write(const std::u16string& name, const std::string& content) {
        scratch.Write(name, content);
        return scratch / name;
    }
    static std::string ReadAll(TStream& stream, int32_t chunk) {
        std::string all;
        std::string buffer(static_cast<size_t>(chunk), '\0');
        for (int32_t n; (n = stream.Read(buffer.data(), chunk)) > 0;)
            all.append(buffer, 0, static_cast<size_t>(n));
        return all;
    }
    test::TScratchFolder scratch;
};

TEST_F(SpanStream, NeedsAFullPath) {
    try {
        TAbSpanStream stream(u"setup.zip", 0, TAbMediaType::mtLocal, fmOpenRead);
        FAIL();
    } catch (const EAbException& error) {
        EXPECT_EQ(u"Full Path Required", error.Message());
    }
    // Full paths pass the check; the missing files then fail to open.
    EXPECT_THROW(TAbSpanStream(u"\\\\server\\share\\a.zip", 0, TAbMediaType::mtLocal, fmOpenRead), EFOpenError);
    EXPECT_THROW(TAbSpanStream(scratch / u"a.zip", 0, TAbMediaType::mtLocal, fmOpenRead), EFOpenError);
}

TEST_F(SpanStream, PassThroughIsAPlainClampedFile) {
    TAbSpanStream stream(Write(u"a.zip", "0123456789"), 0, TAbMediaType::mtLocal, fmOpenRead);
    EXPECT_EQ(TAbSpanMode::smReading, stream.SpanMode());
    int requests = 0;
    stream.OnRequestImage = [&](TAbSpanStream&, int32_t, bool&, std::u16string&) { ++requests; };
    stream.SetPassThrough(true);
    EXPECT_EQ(10, stream.Seek(50, TSeekOrigin::soBeginning));
    EXPECT_EQ(0, stream.Seek(-5, TSeekOrigin::soBeginning));
    EXPECT_EQ(7, stream.Seek(-3, TSeekOrigin::soEnd));
    EXPECT_EQ("789", ReadAll(stream, 4));
    char byte;
    EXPECT_EQ(0, stream.Read(&byte, 1));
    EXPECT_EQ(10, stream.Size());
    EXPECT_EQ(0, requests);
}

TEST_F(SpanStream, PassThroughReadsMatchTheFileAcrossBlocks) {
    const Bytes data = [] {
        Bytes bytes(200000);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 31 + i / 4099);
        return bytes;
    }();
    test::WriteWholeFile(scratch / u"big.bin", data);
    TAbSpanStream stream(scratch / u"big.bin", 0, TAbMediaType::mtLocal, fmOpenRead);
    stream.SetPassThrough(true);
    Bytes got;
    const int32_t sizes[] = {1, 7, 4, 70000, 3, 65535, 65536, 2};
    for (size_t i = 0; got.size() < data.size(); ++i) {
        Bytes chunk(static_cast<size_t>(sizes[i % std::size(sizes)]));
        const int32_t n = stream.Read(chunk.data(), static_cast<int32_t>(chunk.size()));
        ASSERT_GT(n, 0);
        got.insert(got.end(), chunk.begin(), chunk.begin() + n);
        ASSERT_EQ(static_cast<int64_t>(got.size()), stream.Position());
    }
    EXPECT_EQ(data, got);
    EXPECT_EQ(199990, stream.Seek(-10, TSeekOrigin::soEnd));
    Bytes tail(100);
    EXPECT_EQ(10, stream.Read(tail.data(), 100));  // a short read at the end
    EXPECT_EQ(Bytes(data.end() - 10, data.end()), Bytes(tail.begin(), tail.begin() + 10));
    EXPECT_EQ(65000, stream.Seek(65000, TSeekOrigin::soBeginning));
    stream.SetPassThrough(false);  // the file continues where the reads stood
    uint8_t byte = 0;
    EXPECT_EQ(1, stream.Read(&byte, 1));
    EXPECT_EQ(data[65000], byte);
}

TEST_F(SpanStream, ReadAcrossImagesAndCancel) {
    const std::u16string first = Write(u"a.z01", "first-");
    const std::u16string second = Write(u"a.z02", "second");
    TAbSpanStream stream(first, 0, TAbMediaType::mtRemoveable, fmOpenRead);
    std::vector<int32_t> asked;
    stream.OnRequestImage = [&](TAbSpanStream&, int32_t image, bool& cancel, std::u16string& name) {
        asked.push_back(image);
        cancel = asked.size() > 1;
        name = second;
    };
    char buffer[16];
    EXPECT_EQ(6, stream.Read(buffer, 16));
    EXPECT_EQ(6, stream.Read(buffer, 16));
    EXPECT_EQ("second", std::string(buffer, 6));
    EXPECT_TRUE(stream.InCharge());
    EXPECT_EQ(second, stream.ImageName());
    EXPECT_THROW(stream.Read(buffer, 16), EAbUserAbort);
    EXPECT_TRUE(stream.Cancelled());
    EXPECT_EQ((std::vector<int32_t>{2, 3}), asked);  // removable media count disks from 1
}

TEST_F(SpanStream, WithoutANotificationTheImageEnds) {
    TAbSpanStream stream(Write(u"a.zip", "abc"), 0, TAbMediaType::mtLocal, fmOpenRead);
    EXPECT_EQ("abc", ReadAll(stream, 2));
    EXPECT_EQ(3, stream.Seek(10, TSeekOrigin::soBeginning));  // outside the image: stays
}

TEST_F(SpanStream, WritingModeStaysInsideItsThreshold) {
    TAbSpanStream stream(scratch / u"out.zip", 8, TAbMediaType::mtLocal, fmCreate);
    EXPECT_EQ(TAbSpanMode::smWriting, stream.SpanMode());
    EXPECT_EQ(5, stream.Write("12345", 5));
    EXPECT_EQ(5, stream.Seek(0, TSeekOrigin::soBeginning));  // writing never moves back
    EXPECT_THROW(stream.Write("6789", 4), EAbZipStreamFull);
    TAbSpanStream reader(Write(u"in.zip", "x"), 0, TAbMediaType::mtLocal, fmOpenRead);
    EXPECT_EQ(0, reader.Write("y", 1));
}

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
    DeleteFileAt(kept);
}

}  // namespace
}  // namespace orvik
