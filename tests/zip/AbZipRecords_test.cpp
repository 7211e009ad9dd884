/*
 * Reads single ZIP records (central directory header, local header, end record) straight from
 * memory streams and checks how they treat their fields. Records are laid out by the
 * AppendCentralHeader, AppendLocalHeader and AppendEndRecord helpers from chosen field values,
 * then read back through ReadFromStream. CountingStream logs the size of every read so the number
 * of reads can be checked. The cases cover exact positioning after a record, zero lengths,
 * oversized extra fields, wrong signatures, streams that end part-way, and how method numbers and
 * flags yield the implode parameters.
 */
#include "zip/AbZipRecords.h"

#include "archive/AbExcept.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

using test::Bytes;

// A stream that records the size of every read it is asked for.
class CountingStream : public TMemoryStream {
public:
    explicit CountingStream(const Bytes& bytes) { Data() = bytes; }
    // Each requested count is logged before the read is passed on, so the log also includes reads
    // that hit the end of the stream.
    int32_t Read(void* buffer, int32_t count) override {
        reads.push_back(count);
        return TMemoryStream::Read(buffer, count);
    }
    std::vector<int32_t> reads;
};

TEST(ZipRecords, CentralHeaderReadsEveryFieldAndStopsBehindIt) {
    test::CentralHeaderFields fields;
    fields.versionMadeBy = 0x0314;
    fields.versionNeeded = 20;
    // Bit 0 of 0x0809 is the encryption flag, so IsEncrypted must be true.
    fields.flags = 0x0809;
    fields.method = 8;
    fields.time = 0x6543;
    fields.date = 0x5321;
    fields.crc = 0xCAFEBABE;
    fields.compressedSize = 123;
    fields.uncompressedSize = 456;
    fields.diskNumberStart = 2;
    fields.internalAttributes = 1;
    fields.externalAttributes = 0x81A40020;
    fields.localHeaderOffset = 0x01020304;
    fields.name = "dir/name.txt";
    fields.extra = {1, 2, 3, 4};
    fields.comment = "note";
    Bytes bytes;
    test::AppendCentralHeader(bytes, fields);
    // One trailing byte after the record; the reader must stop just in front of it.
    bytes.push_back(0xEE);
    TMemoryStream stream;
    stream.Data() = bytes;

    TAbZipDirectoryFileHeader header;
    header.ReadFromStream(stream);
    EXPECT_EQ(static_cast<int64_t>(bytes.size() - 1), stream.Position());
    EXPECT_TRUE(header.HasValidSignature());
    EXPECT_EQ(0x0314, header.VersionMadeBy);
    EXPECT_EQ(20, header.VersionNeededToExtract);
    EXPECT_EQ(0x0809, header.GeneralPurposeBitFlag);
    EXPECT_EQ(8, header.CompressionMethod());
    EXPECT_TRUE(header.IsEncrypted());
    EXPECT_EQ(0x6543, header.LastModFileTime);
    EXPECT_EQ(0x5321, header.LastModFileDate);
    EXPECT_EQ(0xCAFEBABEu, header.CRC32);
    EXPECT_EQ(123u, header.CompressedSize);
    EXPECT_EQ(456u, header.UncompressedSize);
    EXPECT_EQ(2, header.DiskNumberStart);
    EXPECT_EQ(1, header.InternalFileAttributes);
    EXPECT_EQ(0x81A40020u, header.ExternalFileAttributes);
    EXPECT_EQ(0x01020304u, header.RelativeOffset);
    EXPECT_EQ("dir/name.txt", header.FileName);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}), header.ExtraField.Buffer());
    EXPECT_EQ("note", header.FileComment);
}

TEST(ZipRecords, ZeroLengthsIssueNoRead) {
    test::CentralHeaderFields fields;
    Bytes bytes;
    test::AppendCentralHeader(bytes, fields);
    CountingStream stream(bytes);
    TAbZipDirectoryFileHeader header;
    header.ReadFromStream(stream);
    EXPECT_EQ("", header.FileName);
    EXPECT_TRUE(header.ExtraField.Buffer().empty());
    EXPECT_EQ("", header.FileComment);
    // A central header has 17 fixed fields counting the signature; with the name, extra and
    // comment lengths all 0, no further read is issued.
    EXPECT_EQ(17u, stream.reads.size());  // the fixed fields only
}

TEST(ZipRecords, HugeExtraFieldIsKeptWholeAndNotInterpreted) {
    test::LocalHeaderFields fields;
    fields.name = "big";
    fields.compressedSize = 10;
    fields.uncompressedSize = 20;
    // The extra field is stored whole, and the Zip64 block at its start does not change the sizes
    // read from the fixed fields.
    fields.extra.assign(65535, 0x55);
    // A Zip64 extended-information block claiming other sizes.
    const Bytes zip64 = {0x01, 0x00, 0x10, 0x00, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    std::copy(zip64.begin(), zip64.end(), fields.extra.begin());
    Bytes bytes;
    test::AppendLocalHeader(bytes, fields);
    TMemoryStream stream;
    stream.Data() = bytes;
    TAbZipLocalFileHeader header;
    header.ReadFromStream(stream);
    EXPECT_EQ(65535u, header.ExtraField.Buffer().size());
    EXPECT_EQ(10u, header.CompressedSize);
    EXPECT_EQ(20u, header.UncompressedSize);
    EXPECT_EQ(stream.Size(), stream.Position());
}

TEST(ZipRecords, WrongSignatureRaisesAfterTheWholeRecord) {
    test::LocalHeaderFields fields;
    // A central-directory signature placed in a local header; the mismatch is reported only after
    // the name and extra field have been read.
    fields.signature = 0x02014B50;
    fields.name = "n";
    fields.extra = {9, 9};
    Bytes bytes;
    test::AppendLocalHeader(bytes, fields);
    TMemoryStream stream;
    stream.Data() = bytes;
    TAbZipLocalFileHeader header;
    try {
        header.ReadFromStream(stream);
        FAIL();
    } catch (const EAbZipInvalid& error) {
        EXPECT_EQ(u"Invalid file - not a PKZip file", error.Message());
        // Error number 28 belongs to this message and is checked alongside its text.
        EXPECT_EQ(28, error.ErrorNumber);
    }
    EXPECT_EQ(stream.Size(), stream.Position());
    EXPECT_EQ("n", header.FileName);

    test::EndRecordFields end;
    // Any signature other than the end record's makes the footer reader throw.
    end.signature = 0x06064B50;
    bytes.clear();
    test::AppendEndRecord(bytes, end);
    stream.Data() = bytes;
    stream.SetPosition(0);
    TAbZipDirectoryFileFooter footer;
    EXPECT_THROW(footer.ReadFromStream(stream), EAbZipInvalid);
}

TEST(ZipRecords, ShortStreams) {
    // Ending inside the extra field: a read error.
    test::CentralHeaderFields fields;
    fields.name = "abc";
    fields.extra = {1, 2, 3, 4};
    Bytes bytes;
    test::AppendCentralHeader(bytes, fields);
    // Cutting two bytes leaves the stream ending inside the 4-byte extra field, which raises a
    // stream read error.
    bytes.resize(bytes.size() - 2);
    TMemoryStream stream;
    stream.Data() = bytes;
    TAbZipDirectoryFileHeader header;
    try {
        header.ReadFromStream(stream);
        FAIL();
    } catch (const EReadError& error) {
        EXPECT_EQ(u"Stream read error", error.Message());
    }

    // Ending inside the name: the bytes that are there, then the check (a
    // length running past the end takes no memory for what is missing).
    fields.extra.clear();
    bytes.clear();
    test::AppendCentralHeader(bytes, fields);
    // Cutting one byte off the 3-byte name "abc" leaves "ab"; no error is raised for the missing
    // byte.
    bytes.resize(bytes.size() - 1);
    stream.Data() = bytes;
    stream.SetPosition(0);
    TAbZipDirectoryFileHeader named;
    named.ReadFromStream(stream);
    EXPECT_EQ("ab", named.FileName);

    // An end record whose comment runs past the end reads without error.
    test::EndRecordFields end;
    end.comment = "xy";
    // The declared comment length is 6 but only 2 bytes follow, and the comment comes back as just
    // those 2 bytes.
    end.commentLength = 6;
    bytes.clear();
    test::AppendEndRecord(bytes, end);
    stream.Data() = bytes;
    stream.SetPosition(0);
    TAbZipDirectoryFileFooter footer;
    footer.ReadFromStream(stream);
    EXPECT_EQ("xy", footer.ZipfileComment);

    // Ending inside a fixed field: the missing bytes keep their old value.
    bytes = {0x50, 0x4B, 0x05, 0x06, 0x07};
    stream.Data() = bytes;
    stream.SetPosition(0);
    TAbZipDirectoryFileFooter partial;
    partial.DiskNumber = 0xAB00;
    partial.ReadFromStream(stream);
    // The one byte read replaces only the low byte of the little-endian field: 0xAB00 becomes
    // 0xAB07.
    EXPECT_EQ(0xAB07, partial.DiskNumber);
}

TEST(ZipRecords, MethodAndImplodeParameters) {
    struct Case {
        uint16_t method, flags;
        uint8_t expectedMethod;
        TAbZipDictionarySize dictionary;
        uint8_t trees;
    };
    const Case cases[] = {
        {6, 0x0002, 6, TAbZipDictionarySize::ds8K, 2},     {6, 0x0004, 6, TAbZipDictionarySize::ds4K, 3},
        {6, 0x0006, 6, TAbZipDictionarySize::ds8K, 3},     {8, 0x0006, 8, TAbZipDictionarySize::dsNone, 0},
        {264, 0x0000, 8, TAbZipDictionarySize::dsNone, 0}, {262, 0x0002, 6, TAbZipDictionarySize::ds8K, 2},
    };
    for (const Case& c : cases) {
        TAbZipLocalFileHeader header;
        header.StoredMethod = c.method;
        header.GeneralPurposeBitFlag = c.flags;
        EXPECT_EQ(c.expectedMethod, header.CompressionMethod());
        EXPECT_EQ(c.dictionary, header.ImplodeDictionarySize());
        EXPECT_EQ(c.trees, header.ShannonFanoTreeCount());
        EXPECT_FALSE(header.IsEncrypted());
    }
}

}  // namespace
}  // namespace orvik
