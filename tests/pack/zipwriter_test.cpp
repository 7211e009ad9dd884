// The ZIP writer: records and offsets as a reader behind a stub needs them,
// data that zlib's own inflate gives back, and the format's 32-bit limits.
#include "zipwrite/ZipWriter.h"
#include "platform/Stream.h"
#include "zipwrite/DosDateTime.h"
#include "zipwrite/ZipWriteError.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace orvik {
namespace {

uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | bytes.at(at + i);
    return value;
}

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
    uint32_t crc, packed, unpacked, localOffset, dosDateTime, externalAttributes;
    std::string data;  // decoded
};

std::vector<ParsedEntry> ParseArchive(const std::vector<uint8_t>& file) {
    const size_t end = file.size() - 22;
    EXPECT_EQ(Le(file, end, 4), 0x06054B50u);
    EXPECT_EQ(Le(file, end + 20, 2), 0u) << "no comment";
    uint32_t count = Le(file, end + 10, 2);
    size_t at = Le(file, end + 16, 4);
    EXPECT_EQ(at + Le(file, end + 12, 4), end) << "the directory ends where the end record starts";
    std::vector<ParsedEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(Le(file, at, 4), 0x02014B50u);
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
        at += 46 + nameLength + Le(file, at + 30, 2) + Le(file, at + 32, 2);

        size_t local = e.localOffset;
        EXPECT_EQ(Le(file, local, 4), 0x04034B50u);
        EXPECT_EQ(Le(file, local + 14, 4), e.crc);
        EXPECT_EQ(Le(file, local + 18, 4), e.packed);
        EXPECT_EQ(Le(file, local + 22, 4), e.unpacked);
        const uint8_t* data = file.data() + local + 30 + Le(file, local + 26, 2) + Le(file, local + 28, 2);
        e.data = e.method == 8 ? RawInflate(data, e.packed, e.unpacked)
                               : std::string(reinterpret_cast<const char*>(data), e.packed);
        entries.push_back(e);
    }
    return entries;
}

uint32_t Crc(const std::string& s) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

TEST(ZipWriter, WritesAnArchiveWhoseOffsetsCountFromTheStartOfTheWholeStream) {
    const std::string stub(1000, 'S');
    const std::string text = std::string(5000, 'a') + "middle" + std::string(5000, 'b');
    const std::string binary = "\x00\x01\x02\xFF stored as is";
    TMemoryStream out;
    out.WriteBuffer(stub.data(), int32_t(stub.size()));
    TZipWriter writer(out);
    Source first(text), second(binary), empty("");
    writer.AddEntry("setup.ini", first.stream, 0x58210000, TZipWriteMethod::zmDeflated);
    writer.AddEntry("FILE_1.PKG", second.stream, 0x58210001, TZipWriteMethod::zmStored);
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
        EXPECT_EQ(entries[i].dosDateTime, 0x58210000u + i);
        EXPECT_EQ(entries[i].externalAttributes, 0x20u) << "a DOS archive bit the extraction can set as it is";
        EXPECT_EQ(entries[i].crc, writer.Entries()[i].crc);
    }
    EXPECT_EQ(entries[0].method, 8);
    EXPECT_LT(entries[0].packed, text.size() / 10);
    EXPECT_EQ(entries[1].method, 0);
    EXPECT_EQ(entries[1].packed, binary.size());
}

TEST(ZipWriter, SameInputGivesSameBytes) {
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

// Counts what is written without keeping it, from a chosen start position.
class TFarStream : public TStream {
public:
    explicit TFarStream(int64_t start) : position_(start), size_(start) {}
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        position_ += count;
        size_ = std::max(size_, position_);
        return count;
    }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override {
        position_ = origin == TSeekOrigin::soBeginning ? offset
                    : origin == TSeekOrigin::soCurrent ? position_ + offset
                                                       : size_ + offset;
        return position_;
    }

private:
    int64_t position_, size_;
};

TEST(ZipWriter, RefusesOffsetsBeyondTheClassicFormat) {
    TFarStream beyond(0xFFFFFFFFLL);
    TZipWriter writer(beyond);
    Source source("data");
    try {
        writer.AddEntry("FILE_1.PKG", source.stream, 0x58210000, TZipWriteMethod::zmDeflated);
        FAIL() << "an entry at 4 GiB was written";
    } catch (const EZipWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("FILE_1.PKG"), std::string::npos) << e.what();
    }

    TFarStream nearEnd(0xFFFFFFF0LL);
    TZipWriter second(nearEnd);
    Source more(std::string(64, 'z'));
    second.AddEntry("FILE_1.PKG", more.stream, 0x58210000, TZipWriteMethod::zmStored);
    EXPECT_THROW(second.Finish(), EZipWriteError) << "the central directory would start beyond 4 GiB";
}

TEST(DosDateTime, EncodesCalendarTimesTheFormatCanHold) {
    struct Case {
        TCalendarTime time;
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
