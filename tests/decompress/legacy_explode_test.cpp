// Imploded streams built symbol by symbol, with trees whose Shannon-Fano
// codes were worked out by hand from the published assignment.
#include "tests/support/bit_writer.h"
#include "tests/support/crc32.h"
#include "tests/support/legacy_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace orvik::test {
namespace {

// Literal tree: all 256 values 8 bits long; value v has the code 255 - v.
const std::string kFlatLiteralTree = "\x0F" + std::string(16, '\xF7');
// Length tree: values 0-15 of 8 bits, 16-63 of 6 bits. Sorted by length the
// 6-bit values come first; counting up from the last entry gives value v
// (0-15) the code 15 - v and value v (16-63) the code 4 + 63 - v. Patterns
// from 110100 on belong to no value.
const std::string kLengthTree = "\x03\xF7\xF5\xF5\xF5";
// Distance tree: all 64 values 6 bits long; value v has the code 63 - v.
const std::string kFlatDistanceTree = "\x03\xF5\xF5\xF5\xF5";

class TImplodedStream {
public:
    TImplodedStream(bool literalTree, bool largeDictionary)
        : literalTree_(literalTree), lowBits_(largeDictionary ? 7 : 6), minimumLength_(literalTree ? 3 : 2) {
        for (char c : (literalTree ? kFlatLiteralTree : "") + kLengthTree + kFlatDistanceTree)
            writer_.Bits(static_cast<uint8_t>(c), 8);
    }
    TImplodedStream& Literal(uint8_t byte) {
        writer_.Bits(1, 1);
        if (literalTree_)
            writer_.Code(255u - byte, 8);
        else
            writer_.Bits(byte, 8);
        return *this;
    }
    TImplodedStream& Text(const std::string& text) {
        for (char c : text)
            Literal(static_cast<uint8_t>(c));
        return *this;
    }
    TImplodedStream& Match(uint32_t length, uint32_t distance) {
        Distance(distance);
        const uint32_t value = length - minimumLength_;
        LengthCode(std::min(value, 63u));
        if (value >= 63)
            writer_.Bits(value - 63, 8);
        return *this;
    }
    // A match whose length code is the raw bit pattern given.
    TImplodedStream& MatchWithLengthBits(uint32_t distance, uint32_t pattern, int n) {
        Distance(distance);
        writer_.Code(pattern, n);
        return *this;
    }
    std::string Bytes() const { return writer_.Bytes(); }
    uint32_t MinimumLength() const { return minimumLength_; }

private:
    void Distance(uint32_t distance) {
        writer_.Bits(0, 1);
        writer_.Bits((distance - 1) & ((1u << lowBits_) - 1), lowBits_);
        writer_.Code(63u - ((distance - 1) >> lowBits_), 6);
    }
    void LengthCode(uint32_t value) {
        if (value < 16)
            writer_.Code(15 - value, 8);
        else
            writer_.Code(4 + 63 - value, 6);
    }

    TBitWriter writer_;
    bool literalTree_;
    int lowBits_;
    uint32_t minimumLength_;
};

TLegacyEntry Imploded(const TImplodedStream& stream, bool literalTree, bool largeDictionary, int64_t size) {
    return {TCompressionMethod::Imploded, stream.Bytes(), size, static_cast<uint8_t>(largeDictionary ? 2 : 1),
            static_cast<uint8_t>(literalTree ? 3 : 2)};
}

TEST(Explode, EightKilobytesWithLiteralTree) {
    TImplodedStream stream(true, true);
    stream.Text("abc").Match(6, 3).Literal('X');
    const TLegacyResult result = DecodeLegacy(Imploded(stream, true, true, 10));
    EXPECT_EQ(result.Output, "abcabcabcX");
    EXPECT_EQ(result.Crc, Crc32Of("abcabcabcX"));
}

TEST(Explode, FourKilobytesWithoutLiteralTreeHasMatchesOfTwo) {
    TImplodedStream stream(false, false);
    // Length value 63 is followed by 8 bits that add to it: 2 + 63 + 10.
    stream.Text("ab").Match(2, 2).Literal('c').Match(75, 1);
    std::string expected = "ababc";
    expected.append(75, 'c');
    EXPECT_EQ(DecodeLegacy(Imploded(stream, false, false, 80)).Output, expected);
}

class ExplodeVariant : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(ExplodeVariant, SplitsDistancesIntoLowBitsAndTreeCodedHighBits) {
    const auto [literalTree, largeDictionary] = GetParam();
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text.push_back(static_cast<char>(i * 13 % 256));
    TImplodedStream stream(literalTree, largeDictionary);
    stream.Text(text);
    std::string expected = text;
    const uint32_t farthest = largeDictionary ? 8192 : 4096;
    const std::pair<uint32_t, uint32_t> matches[] = {
        {20, 150}, {stream.MinimumLength(), 1}, {40, 4000}, {17, farthest}};
    for (const auto& [length, distance] : matches) {
        stream.Match(length, distance);
        for (uint32_t i = 0; i < length; ++i)
            expected.push_back(distance > expected.size() ? '\0' : expected[expected.size() - distance]);
    }
    EXPECT_EQ(
        DecodeLegacy(Imploded(stream, literalTree, largeDictionary, static_cast<int64_t>(expected.size()))).Output,
        expected);
}

INSTANTIATE_TEST_SUITE_P(DictionaryAndTrees, ExplodeVariant, ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST(Explode, ReadsZerosForDistancesBeforeTheStart) {
    TImplodedStream stream(true, false);
    stream.Literal('q').Match(4, 3);
    EXPECT_EQ(DecodeLegacy(Imploded(stream, true, false, 5)).Output, std::string("q\0\0q\0", 5));
}

TEST(Explode, ALengthPatternOfNoCodeDecodesAsZeroAfterTheLongestLength) {
    TImplodedStream stream(false, true);
    stream.Text("xy").MatchWithLengthBits(2, 0xFF, 8).Literal('z');
    EXPECT_EQ(DecodeLegacy(Imploded(stream, false, true, 5)).Output, "xyxyz");
}

TEST(Explode, StopsAtTheUncompressedSize) {
    TImplodedStream stream(true, true);
    stream.Text("abcdef");
    EXPECT_EQ(DecodeLegacy(Imploded(stream, true, true, 4)).Output, "abcd");
}

}  // namespace
}  // namespace orvik::test
