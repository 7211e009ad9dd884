// The ZIP writer: records and offsets as a reader behind a stub needs them,
// data that zlib's own inflate gives back, and Zip64 records only where the
// classic fields cannot hold a value.
#include "zipwrite/ZipWriter.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Stream.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"
#include "zip/EntryData.h"
#include "zipwrite/DosDateTime.h"
#include "zipwrite/ZipWriteError.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvik {
namespace {

// Reads a little-endian unsigned value of width bytes starting at at, folding from the highest
// byte down: bytes 50 4B read with width 2 give 0x4B50. bytes.at throws std::out_of_range past the
// end, so a short archive fails the test rather than reading beyond the vector.
uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes.at(at + i);
    return value;
}

// Negative window bits tell zlib the input is raw deflate with no zlib header or trailer. The
// output buffer is exactly expected bytes long, and the checks demand both the stream end and a
// full buffer, so output longer or shorter than the recorded size fails. EXPECT is used because
// gtest's ASSERT macros only work in functions returning void.
std::string RawInflate(const uint8_t* data, size_t size, size_t expected) {
    std::string out(expected, '\0');
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_out, 0u);
    inflateEnd(&z);
    return out;
}

// Holds text in a memory stream rewound to position 0, so a writer given the stream reads the text
// from its first byte.
struct Source {
    explicit Source(const std::string& text) {
        stream.WriteBuffer(text.data(), int32_t(text.size()));
        stream.SetPosition(0);
    }
    TMemoryStream stream;
};

// One entry as the central directory describes it, checked against its
// local header.
struct ParsedEntry {
    std::string name;
    uint16_t method;
    // Values come from the central directory. crc and both sizes are also compared with the local
    // header, and localOffset counts from the start of the whole file.
    uint32_t crc, packed, unpacked, localOffset, dosDateTime, externalAttributes;
    std::string data;  // decoded
};

// Walks the classic records only. The end record is taken from the last 22 bytes, which holds only
// while the archive comment is empty, as checked next. Each central entry is then read, its local
// header must repeat crc and sizes, and the data behind the local name and extra field is decoded.
// Zip64 records are not followed.
std::vector<ParsedEntry> ParseArchive(const std::vector<uint8_t>& file) {
    const size_t end = file.size() - 22;
    EXPECT_EQ(Le(file, end, 4), 0x06054B50u);
    EXPECT_EQ(Le(file, end + 20, 2), 0u) << "no comment";
    uint32_t count = Le(file, end + 10, 2);
    // Offset of the first central directory entry, counted from the start of the file.
    size_t at = Le(file, end + 16, 4);
    EXPECT_EQ(at + Le(file, end + 12, 4), end) << "the directory ends where the end record starts";
    std::vector<ParsedEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(Le(file, at, 4), 0x02014B50u);
        // The high byte of version needed is masked off, so only the low byte is compared.
        EXPECT_LE(Le(file, at + 6, 2) & 0xFF, 21u) << "version needed within what the reader accepts";
        ParsedEntry e;
        e.method = uint16_t(Le(file, at + 10, 2));
        e.dosDateTime = Le(file, at + 12, 4);
        e.crc = Le(file, at + 16, 4);
        e.packed = Le(file, at + 20, 4);
        e.unpacked = Le(file, at + 24, 4);
        uint32_t nameLength = Le(file, at + 28, 2);
        e.externalAttributes = Le(file, at + 38, 4);
        e.localOffset = Le(file, at + 42, 4);
        e.name.assign(file.begin() + at + 46, file.begin() + at + 46 + nameLength);
        // A central entry is 46 fixed bytes followed by name, extra field and comment, whose
        // lengths sit at entry offsets 28, 30 and 32.
        at += 46 + nameLength + Le(file, at + 30, 2) + Le(file, at + 32, 2);

        size_t local = e.localOffset;
        EXPECT_EQ(Le(file, local, 4), 0x04034B50u);
        EXPECT_EQ(Le(file, local + 14, 4), e.crc);
        EXPECT_EQ(Le(file, local + 18, 4), e.packed);
        EXPECT_EQ(Le(file, local + 22, 4), e.unpacked);
        // The local header's own name and extra lengths are used, since its extra field need not
        // match the central one.
        const uint8_t* data = file.data() + local + 30 + Le(file, local + 26, 2) + Le(file, local + 28, 2);
        // Method 8 is deflate and goes through RawInflate. Any other method is copied as stored
        // bytes.
        e.data = e.method == 8 ? RawInflate(data, e.packed, e.unpacked)
                               : std::string(reinterpret_cast<const char*>(data), e.packed);
        entries.push_back(e);
    }
    return entries;
}

uint32_t Crc(const std::string& s) {
    // crc32 from a zero seed is the CRC-32 that ZIP records. It is compared with both the parsed
    // value and the writer's own entry list.
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

TEST(ZipWriter, WritesAnArchiveWhoseOffsetsCountFromTheStartOfTheWholeStream) {
    const std::string stub(1000, 'S');
    const std::string text = std::string(5000, 'a') + "middle" + std::string(5000, 'b');
    const std::string binary = "\x00\x01\x02\xFF stored as is";
    TMemoryStream out;
    out.WriteBuffer(stub.data(), int32_t(stub.size()));
    // The writer starts on a stream already holding 1000 stub bytes. A first local offset of 1000
    // therefore shows offsets count from the stream start, not from where the writer began.
    TZipWriter writer(out);
    Source first(text), second(binary), empty("");
    writer.AddEntry("setup.ini", first.stream, 0x58210000, TZipWriteMethod::zmDeflated);
    writer.AddEntry("FILE_1.PKG", second.stream, 0x58210001, TZipWriteMethod::zmStored);
    // An empty source, even deflated, must still give an entry with empty data and CRC 0.
    writer.AddEntry("FILE_2.PKG", empty.stream, 0x58210002, TZipWriteMethod::zmDeflated);
    writer.Finish();

    std::vector<ParsedEntry> entries = ParseArchive(out.Data());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].localOffset, stub.size()) << "the first local header stands right behind the stub";
    const std::string expected[] = {text, binary, ""};
    const char* names[] = {"setup.ini", "FILE_1.PKG", "FILE_2.PKG"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(entries[i].name, names[i]);
        EXPECT_EQ(entries[i].data, expected[i]);
        EXPECT_EQ(entries[i].crc, Crc(expected[i]));
        // Each entry keeps the stamp passed to AddEntry: 0x58210000 plus its index.
        EXPECT_EQ(entries[i].dosDateTime, 0x58210000u + i);
        EXPECT_EQ(entries[i].externalAttributes, 0x20u) << "a DOS archive bit the extraction can set as it is";
        EXPECT_EQ(entries[i].crc, writer.Entries()[i].crc);
    }
    EXPECT_EQ(entries[0].method, 8);
    // The 10,006 bytes of long runs must pack below text.size() / 10 = 1000 bytes.
    EXPECT_LT(entries[0].packed, text.size() / 10);
    EXPECT_EQ(entries[1].method, 0);
    EXPECT_EQ(entries[1].packed, binary.size());
}

TEST(ZipWriter, SameInputGivesSameBytes) {
    // Builds the same archive twice, each from a fresh stream and writer. Any byte that depended
    // on the clock or other outside state would make the two results differ.
    auto write = [] {
        TMemoryStream out;
        TZipWriter writer(out);
        Source source(std::string(70000, 'x') + "tail");
        writer.AddEntry("a.txt", source.stream, 0x58210000, TZipWriteMethod::zmDeflated);
        writer.Finish();
        return out.Data();
    };
    EXPECT_EQ(write(), write());
}

// Reads back what was written with the installer's reader, entry by entry.
void ExpectReadBack(TStream& archiveStream, const std::vector<std::string>& contents) {
    TAbZipArchive archive(&archiveStream, u"written.zip");
    archive.Load();
    // ASSERT failures here return from this helper only, and the failure is still recorded for the
    // calling test.
    ASSERT_EQ(size_t(archive.ItemCount()), contents.size());
    for (size_t i = 0; i < contents.size(); ++i) {
        TMemoryStream decoded;
        ASSERT_TRUE(DecodeEntry(archive, archive.ZipItemAt(int(i)), &decoded)) << i;
        ASSERT_EQ(std::string(decoded.Data().begin(), decoded.Data().end()), contents[i]) << i;
    }
}

// Runs unzip -v through the shell and treats exit status 0 as Info-ZIP unzip being installed. On
// Windows it always answers false.
bool HaveInfoZipUnzip() {
#ifdef _WIN32
    return false;
#else
    return std::system("unzip -v >/dev/null 2>&1") == 0;
#endif
}

// Returns one character per Zip64 signature, the end record's and then its locator's. It is Z when
// the signature occurs anywhere in the bytes and - when it does not.
std::string ZipRecordSignatures(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    std::string found;
    for (const char* signature : {"PK\x06\x06", "PK\x06\x07"})
        found += text.find(signature) != std::string::npos ? "Z" : "-";
    return found;
}

// 65,534 entries fit the classic end record; one more takes the Zip64 end
// record, which unzip and the reader both follow.
TEST(ZipWriter, EntriesBeyondTheClassicCountTakeTheZip64EndRecord) {
    // 65,535 would equal the 0xFFFF marker in the classic count field, so 65,534 is the largest
    // count kept classic. 70,000 must go to Zip64.
    for (const size_t count : {size_t(65534), size_t(70000)}) {
        SCOPED_TRACE(count);
        TMemoryStream out;
        TZipWriter writer(out);
        std::vector<std::string> contents;
        for (size_t i = 0; i < count; ++i) {
            contents.push_back(std::to_string(i));
            Source source(contents.back());
            writer.AddEntry("f/" + contents.back(), source.stream, 0x58210000, TZipWriteMethod::zmStored);
        }
        writer.Finish();
        const size_t end = out.Data().size() - 22;
        const bool zip64 = count > 65534;
        // With Zip64, the classic count field holds 0xFFFF and readers take the real count from
        // the Zip64 end record.
        EXPECT_EQ(Le(out.Data(), end + 10, 2), zip64 ? 0xFFFFu : count);
        EXPECT_EQ(ZipRecordSignatures(out.Data()), zip64 ? "ZZ" : "--");
        if (!zip64) {
            // ParseArchive follows only classic records, so it is run on the archive that has no
            // Zip64 ones.
            EXPECT_EQ(ParseArchive(out.Data()).size(), count);
        }
        ExpectReadBack(out, contents);
        if (HaveInfoZipUnzip()) {
            test::TScratchFolder scratch;
            test::WriteWholeFile(scratch / "many.zip", out.Data());
            // -t tests every entry and -qq silences the listing, so exit status 0 means each entry
            // checked out.
            const std::string command = "unzip -tqq '" + ToHostPath(scratch / "many.zip") + "'";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
}

// A source as large as a Zip64 entry, in name only: its size says 5 GiB
// while it reads a few bytes.
class TClaimsToBeLarge : public TStream {
public:
    explicit TClaimsToBeLarge(std::string text) : text_(std::move(text)) {}
    int32_t Read(void* buffer, int32_t count) override {
        // Hands out the rest of the text and then 0, however large Size claims the stream to be.
        const auto done = int32_t(std::min<size_t>(size_t(count), text_.size() - read_));
        std::memcpy(buffer, text_.data() + read_, size_t(done));
        read_ += size_t(done);
        return done;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    // Ignores offset and origin and reports the current read position.
    int64_t Seek(int64_t, TSeekOrigin) override { return int64_t(read_); }
    // 5 << 30 is 5,368,709,120 bytes, above the 4,294,967,295 a classic size field can hold.
    int64_t Size() override { return int64_t(5) << 30; }

private:
    std::string text_;
    size_t read_ = 0;
};

// The local header is written before the data: a source that may encode to
// more than 4 GiB gets both sizes in a Zip64 block there, whatever it ends
// up as.
TEST(ZipWriter, SourceThatMayPassFourGibibytesGetsAZip64LocalHeader) {
    // Both methods must get the Zip64 local header, since the choice rests on the claimed size
    // before any data is read.
    for (const TZipWriteMethod method : {TZipWriteMethod::zmStored, TZipWriteMethod::zmDeflated}) {
        TMemoryStream out;
        TZipWriter writer(out);
        TClaimsToBeLarge large("large in name only");
        Source small("small");
        writer.AddEntry("large.bin", large, 0x58210000, method);
        writer.AddEntry("small.txt", small.stream, 0x58210000, method);
        writer.Finish();
        const std::vector<uint8_t>& bytes = out.Data();
        // The first local header starts at offset 0 of out. Its version-needed field is at 4, and
        // its compressed and uncompressed sizes are at 18 and 22.
        EXPECT_EQ(Le(bytes, 4, 2), 45u) << "version needed: Zip64";
        EXPECT_EQ(Le(bytes, 18, 4), 0xFFFFFFFFu);
        EXPECT_EQ(Le(bytes, 22, 4), 0xFFFFFFFFu);
        // 20 bytes are 2 for the block id, 2 for its length and 8 for each of the two sizes.
        EXPECT_EQ(Le(bytes, 28, 2), 20u) << "extra field: the Zip64 block with both sizes";
        // The extra field starts after the 30 fixed bytes and the 9-byte name large.bin. Block id
        // 1 is the Zip64 extended information.
        EXPECT_EQ(Le(bytes, 30 + 9, 2), 1u);
        // The uncompressed size in the block is the 18 bytes actually read, not the claimed 5 GiB.
        EXPECT_EQ(Le(bytes, 30 + 9 + 4, 4), 18u);
        EXPECT_TRUE(writer.Entries()[0].zip64Local);
        EXPECT_FALSE(writer.Entries()[1].zip64Local);
        // Two entries at low offsets need no Zip64 end records. Only the local header carries
        // Zip64.
        EXPECT_EQ(ZipRecordSignatures(bytes), "--");
        ExpectReadBack(out, {"large in name only", "small"});
    }
}

// Offsets beyond 4 GiB: the archive is written behind a sparse 4.5 GiB hole
// standing for the entries before it, and read back from the file.
TEST(ZipWriter, OffsetsBeyondFourGibibytesGoThroughZip64Records) {
    if (!HaveInfoZipUnzip())
        GTEST_SKIP() << "needs a file system with sparse files and Info-ZIP unzip";
    test::TScratchFolder scratch;
    const std::u16string name = scratch / "far.zip";
    {
        TFileStream out(name, fmCreate);
        out.WriteBuffer("MZ", 2);
        // 9 << 29 is 4,831,838,208 bytes, that is 4.5 GiB. The writer starts at this position, far
        // behind the two stub bytes.
        out.SetPosition(int64_t(9) << 29);
        TZipWriter writer(out);
        Source first(std::string(3000, 'a')), second("second");
        writer.AddEntry("first.txt", first.stream, 0x58210000, TZipWriteMethod::zmDeflated);
        writer.AddEntry("second.txt", second.stream, 0x58210000, TZipWriteMethod::zmStored);
        writer.Finish();
        // The second local header follows the first one's 30 fixed bytes, its 9-byte name
        // first.txt and its packed data. The first entry therefore has no extra field and no data
        // descriptor, yet the second offset lies above 4 GiB.
        EXPECT_EQ(writer.Entries()[1].localHeaderOffset, (uint64_t(9) << 29) + 30 + 9 + writer.Entries()[0].packedSize);
    }
    // The inner scope closed the writing stream, so the file is complete before it is opened for
    // reading.
    TFileStream in(name, fmOpenRead);
    ExpectReadBack(in, {std::string(3000, 'a'), "second"});
    const std::string command = "unzip -tqq '" + ToHostPath(name) + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(DosDateTime, EncodesCalendarTimesTheFormatCanHold) {
    struct Case {
        TCalendarTime time;
        // nullopt marks a time the format cannot hold. In the 2024-02-29 23:59:59 case, year 44
        // (2024 minus 1980) goes from bit 25, month 2 from bit 21, day 29 from bit 16, hour 23
        // from bit 11 and minute 59 from bit 5. The low bits hold 29, the seconds halved with the
        // remainder dropped. Year 127 (2107) fills the 7 year bits.
        std::optional<uint32_t> stamp;
    } cases[] = {
        {{1980, 1, 1, 0, 0, 0}, kEarliestDosDateTime},
        {{2024, 1, 1, 0, 0, 0}, 0x58210000u},
        {{2024, 2, 29, 23, 59, 59}, (44u << 25 | 2u << 21 | 29u << 16) | (23u << 11 | 59u << 5 | 29u)},
        {{2107, 12, 31, 0, 0, 0}, 127u << 25 | 12u << 21 | 31u << 16},
        {{1979, 12, 31, 23, 59, 58}, std::nullopt},
        {{2108, 1, 1, 0, 0, 0}, std::nullopt},
        {{2023, 2, 29, 0, 0, 0}, std::nullopt},
        {{2100, 2, 29, 0, 0, 0}, std::nullopt},
        {{2024, 4, 31, 0, 0, 0}, std::nullopt},
        {{2024, 1, 1, 24, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time.year << "-" << c.time.month << "-" << c.time.day);
        EXPECT_EQ(EncodeDosDateTime(c.time), c.stamp);
    }
}

TEST(DosDateTime, ParsesTheIsoLayoutOnly) {
    // Only the zero-padded yyyy-mm-ddThh:mm:ss layout is accepted, with a space allowed in place
    // of the T.
    std::optional<TCalendarTime> t = ParseCalendarTime("2024-05-06T07:08:09");
    ASSERT_TRUE(t);
    EXPECT_EQ(EncodeDosDateTime(*t), EncodeDosDateTime({2024, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(ParseCalendarTime("2024-05-06 07:08:09"));
    for (const char* bad :
         {"2024-5-6T07:08:09", "2024-05-06", "2024-05-06T07:08:0x", "2024/05/06T07:08:09", "2024-05-06T07:08:09Z"})
        EXPECT_FALSE(ParseCalendarTime(bad)) << bad;
}

}  // namespace
}  // namespace orvik
