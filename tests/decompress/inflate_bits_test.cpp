// The inflate bit reader: bit order, the zero-filled last word, giving
// read-ahead back to the source, refills, progress and misuse.
#include "decompress/AbDfStrm.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvik {
namespace {

// A memory stream that caps each Read at readLimit_ and records each returned count in reads, so
// tests can see the refill sizes.
class TSource : public TMemoryStream {
public:
    explicit TSource(const std::string& bytes, int32_t readLimit = 1 << 30) : readLimit_(readLimit) {
        WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        SetPosition(0);
    }
    int32_t Read(void* buffer, int32_t count) override {
        const int32_t got = TMemoryStream::Read(buffer, std::min(count, readLimit_));
        reads.push_back(got);
        return got;
    }
    std::vector<int32_t> reads;

private:
    int32_t readLimit_;
};

// Returns the EDecodeError text raised by action, or "no error" when none is raised.
std::string InternalError(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDecodeError& error) {
        return error.what();
    }
    return "no error";
}

// 0xA5 yields bit 1, then 010. Peeking 8 bits consumes nothing, giving A5's high nibble and then
// 3C's low nibble, 0xCA. After 8 bits, ReadBits(16) returns 0xFF3C and ends on a byte boundary, so
// ReadBuffer gets the last two bytes.
TEST(InflateBits, LeastSignificantBitFirst) {
    TSource source("\xA5\x3C\xFF\x01\x80");
    TAbDfInBitStream reader(&source, 0, nullptr);
    EXPECT_EQ(reader.ReadBit(), 1u);
    EXPECT_EQ(reader.ReadBits(3), 0b010u);
    EXPECT_EQ(reader.PeekBits(8), 0xCAu);
    reader.DiscardBits(4);
    EXPECT_EQ(reader.ReadBits(16), 0xF3C0u >> 4 | 0xF000u);
    reader.SkipToByteBoundary();
    uint8_t bytes[2];
    reader.ReadBuffer(bytes, 2);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x80);
}

TEST(InflateBits, LastWordIsZeroFilled) {
    // 5 bytes read as 8: the bits of the 3 added bytes are zeros and can be
    // consumed; beyond them the input has ended.
    TSource source("\xFF\xFF\xFF\xFF\xFF");
    TAbDfInBitStream reader(&source, 0, nullptr);
    EXPECT_EQ(reader.ReadBits(16), 0xFFFFu);
    EXPECT_EQ(reader.ReadBits(16), 0xFFFFu);
    EXPECT_EQ(reader.ReadBits(16), 0x00FFu);
    EXPECT_EQ(reader.PeekBits(32), 0u);
    reader.DiscardBits(16);
    EXPECT_EQ(reader.PeekBits(1), 0u);
    EXPECT_EQ(InternalError([&] { reader.ReadBit(); }), "no more compressed data in stream [TAbDfInBitStream.ReadBit]");
    EXPECT_EQ(InternalError([&] { reader.DiscardBits(1); }),
              "no more compressed data in stream [TAbDfInBitStream.DiscardBits]");
    // The consumed bits reached into the zero fill, so the source is left past all 5 real bytes.
    reader.Release();
    EXPECT_EQ(source.Position(), 8);  // consumed into the zero fill

    // Exactly four bytes fill one word with no zero fill, so nothing is left after 32 bits.
    TSource whole("\x01\x02\x03\x04");
    TAbDfInBitStream exact(&whole, 0, nullptr);
    EXPECT_EQ(exact.PeekBits(32), 0x04030201u);
    exact.DiscardBits(32);
    EXPECT_EQ(InternalError([&] { exact.ReadBits(1); }),
              "no more compressed data in stream [TAbDfInBitStream.ReadBits]");
}

// Release rounds consumed bits up to whole bytes and seeks the source back. For example, 13 bits
// leave position 2, and 8*16384+3 bits leave 16385 after a refill.
TEST(InflateBits, ReleaseGivesBackUnconsumedBytes) {
    const std::string data(40000, '\x5A');
    for (int consumedBits : {0, 1, 8, 13, 64, 8 * 16384 + 3}) {
        TSource source(data);
        TAbDfInBitStream reader(&source, 0, nullptr);
        for (int left = consumedBits; left > 0; left -= std::min(left, 16))
            reader.ReadBits(std::min(left, 16));
        reader.Release();
        EXPECT_EQ(source.Position(), (consumedBits + 7) / 8) << consumedBits;
    }
}

// Each refill asks for 16384 bytes, so 40003 consumed bytes need three reads. ReadBuffer copies
// across refills from the byte boundary that ReadBits(8) left.
TEST(InflateBits, ReadsWholeBuffersAndBytesAcrossThem) {
    std::string data(50000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 31 + i / 256);
    TSource source(data);
    TAbDfInBitStream reader(&source, 0, nullptr);
    EXPECT_EQ(reader.ReadBits(8), static_cast<uint8_t>(data[0]));
    std::string copied(40000, '\0');
    reader.ReadBuffer(copied.data(), 40000);
    EXPECT_EQ(copied, data.substr(1, 40000));
    EXPECT_EQ(reader.ReadBits(16), static_cast<uint8_t>(data[40001]) | static_cast<uint8_t>(data[40002]) << 8);
    EXPECT_EQ(source.reads, (std::vector<int32_t>{16384, 16384, 16384}));
    std::string rest(50000 - 40003, '\0');
    reader.ReadBuffer(rest.data(), static_cast<int32_t>(rest.size()));
    EXPECT_EQ(rest, data.substr(40003));
    char more;
    EXPECT_EQ(InternalError([&] { reader.ReadBuffer(&more, 1); }),
              "no more compressed data in stream [TAbDfInBitStream.ReadBuffer]");
}

// Size 200 with one byte per refill makes each byte 0.5 percent. Halves round to even: 0.5 gives
// 0, 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4.
TEST(InflateBits, ProgressRoundsHalvesToEvenAndStopsAt100) {
    std::vector<int> seen;
    TSource source(std::string(7, 'x'), 1);
    TAbDfInBitStream reader(&source, 200, [&](uint8_t percent, bool&) { seen.push_back(percent); });
    for (int i = 0; i < 7; ++i)
        reader.ReadBits(8);
    reader.PeekBits(1);
    // 0.5, 1, 1.5, 2, 2.5, 3, 3.5 percent; then the zero fill of the last
    // word reports again.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4}));

    seen.clear();
    TSource beyond(std::string(20000, 'x'));
    // The first refill reads far beyond the stated size of 1000, and the report is capped at 100.
    TAbDfInBitStream ahead(&beyond, 1000, [&](uint8_t percent, bool&) { seen.push_back(percent); });
    ahead.ReadBits(8);
    EXPECT_EQ(seen, std::vector<int>{100});

    // With a size of 0 the callback is never called.
    TSource quiet(std::string(10, 'x'));
    TAbDfInBitStream noSize(&quiet, 0, [&](uint8_t, bool&) { ADD_FAILURE(); });
    noSize.ReadBits(8);
}

// A null source, peeking more than 32 bits, discarding more than the last peek covered, and
// ReadBuffer off a byte boundary all assert. Out-of-range counts for ReadBits and DiscardBits
// raise EDecodeError.
TEST(InflateBits, MisuseAndBadCounts) {
    EXPECT_THROW(TAbDfInBitStream(nullptr, 0, nullptr), EAssertionFailed);
    TSource source("abcdefgh");
    TAbDfInBitStream reader(&source, 0, nullptr);
    EXPECT_EQ(InternalError([&] { reader.ReadBits(17); }),
              "count of bits must be between 1 and 16 inclusive [TAbDfInBitStream.ReadBits]");
    EXPECT_EQ(InternalError([&] { reader.DiscardBits(33); }),
              "count of bits must be between 1 and 32 inclusive [TAbDfInBitStream.DiscardBits]");
    EXPECT_THROW(reader.PeekBits(33), EAssertionFailed);
    reader.PeekBits(3);
    EXPECT_THROW(reader.DiscardBits(4), EAssertionFailed);
    reader.DiscardBits(3);
    uint8_t byte;
    EXPECT_THROW(reader.ReadBuffer(&byte, 1), EAssertionFailed);
}

}  // namespace
}  // namespace orvik
