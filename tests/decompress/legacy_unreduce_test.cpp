// Reduced streams built byte by byte: follower sets, the DLE escape and
// back-references for every compression factor.
#include "tests/support/bit_writer.h"
#include "tests/support/crc32.h"
#include "tests/support/legacy_decode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvik::test {
namespace {

constexpr uint8_t kDle = 144;

// A reduced stream whose follower sets are all empty except the one given:
// every byte is then sent as 8 plain bits, or as bit 0 and a 1-bit index
// when it follows `leader` and is one of its two followers.
class TReducedStream {
public:
    explicit TReducedStream(int leader = -1, std::string followers = "") : leader_(leader), followers_(followers) {
        for (int last = 255; last >= 0; --last) {
            const bool hasSet = last == leader_;
            writer_.Bits(hasSet ? static_cast<uint32_t>(followers_.size()) : 0, 6);
            if (hasSet)
                for (char follower : followers_)
                    writer_.Bits(static_cast<uint8_t>(follower), 8);
        }
    }
    TReducedStream& Raw(uint8_t byte) {
        const auto at = previous_ == leader_ ? followers_.find(static_cast<char>(byte)) : std::string::npos;
        if (previous_ == leader_ && at != std::string::npos)
            writer_.Bits(0, 1).Bits(static_cast<uint32_t>(at), 1);
        else if (previous_ == leader_)
            writer_.Bits(1, 1).Bits(byte, 8);
        else
            writer_.Bits(byte, 8);
        previous_ = byte;
        return *this;
    }
    TReducedStream& Literal(uint8_t byte) {
        Raw(byte);
        return byte == kDle ? Raw(0) : *this;
    }
    TReducedStream& Text(const std::string& text) {
        for (char c : text)
            Literal(static_cast<uint8_t>(c));
        return *this;
    }
    // A back-reference for factor f: DLE, then the length and high distance
    // bits packed in one byte (a length part at its maximum takes one more
    // byte), then the low distance byte.
    TReducedStream& Match(int factor, uint32_t length, uint32_t distance) {
        const uint32_t mask = 0xFFu >> factor;
        const uint32_t lengthPart = std::min(length - 3, mask);
        Raw(kDle).Raw(static_cast<uint8_t>(((distance - 1) >> 8) << (8 - factor) | lengthPart));
        if (lengthPart == mask)
            Raw(static_cast<uint8_t>(length - 3 - mask));
        return Raw(static_cast<uint8_t>(distance - 1));
    }
    std::string Bytes() const { return writer_.Bytes(); }

private:
    TBitWriter writer_;
    int leader_;
    std::string followers_;
    int previous_ = 0;
};

std::string Unreduce(int factor, const TReducedStream& stream, int64_t size) {
    return DecodeLegacy({ReducedWithFactor(factor), stream.Bytes(), size}).Output;
}

TEST(Unreduce, DecodesPlainBytesFollowersAndTheEscapedDle) {
    // 'a' is followed by 'b' or 'r' through its follower set.
    TReducedStream stream('a', "br");
    stream.Text("abracadabra").Literal(kDle).Text("ar");
    EXPECT_EQ(Unreduce(1, stream, 14),
              "abracadabra\x90"
              "ar");
}

TEST(Unreduce, CopiesOverlappingAndLongBackReferences) {
    TReducedStream stream;
    // A length part at its maximum (127 for factor 1) adds the next byte.
    stream.Text("abc").Match(1, 6, 3).Literal(kDle).Match(1, 140, 1);
    const std::string expected = "abcabcabc" + std::string(141, '\x90');
    const TLegacyResult result = DecodeLegacy({TCompressionMethod::ReducedFactor1, stream.Bytes(), 150});
    EXPECT_EQ(result.Output, expected);
    EXPECT_EQ(result.Crc, Crc32Of(expected));
}

class UnreduceFactor : public ::testing::TestWithParam<int> {};

TEST_P(UnreduceFactor, SplitsLengthAndDistanceBitsByTheFactor) {
    const int factor = GetParam();
    std::string text;
    for (int i = 0; i < 600; ++i)
        text.push_back(static_cast<char>(i * 7 % 251));
    // Distance 300 needs high distance bits; the length part sits below them.
    const uint32_t length = 3 + (0xFFu >> factor) + 20;
    TReducedStream stream;
    stream.Text(text).Match(factor, 5, 300).Match(factor, length, 500);
    std::string expected = text;
    for (int i = 0; i < 5; ++i)
        expected.push_back(expected[expected.size() - 300]);
    for (uint32_t i = 0; i < length; ++i)
        expected.push_back(expected[expected.size() - 500]);
    EXPECT_EQ(Unreduce(factor, stream, static_cast<int64_t>(expected.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(Factors1To4, UnreduceFactor, ::testing::Values(1, 2, 3, 4));

TEST(Unreduce, StopsAtTheUncompressedSize) {
    TReducedStream stream;
    stream.Text("abcdef");
    EXPECT_EQ(Unreduce(2, stream, 4), "abcd");
}

TEST(Unreduce, ReadsZerosForDistancesBeforeTheStart) {
    TReducedStream stream;
    stream.Text("x").Match(4, 4, 3);
    EXPECT_EQ(Unreduce(4, stream, 5), std::string("x\0\0x\0", 5));
}

}  // namespace
}  // namespace orvik::test
