// Shrunk (LZW) streams built code by code.
#include "tests/support/crc32.h"
#include "tests/support/legacy_decode.h"
#include "tests/support/shrink_codes.h"

#include <gtest/gtest.h>

namespace orvik::test {
namespace {

std::string Unshrink(const std::string& data, int64_t size) {
    return DecodeLegacy({TCompressionMethod::Shrunk, data, size}).Output;
}

TEST(Unshrink, DecodesLiteralsCodesAndACodeUsedInTheStepThatDefinesIt) {
    // 257 = "ab", 258 = "ba"; 259 is read before it is defined: "aba".
    const std::string data = ShrinkCodes({'a', 'b', 257, 259});
    const TLegacyResult result = DecodeLegacy({TCompressionMethod::Shrunk, data, 7});
    EXPECT_EQ(result.Output, "abababa");
    EXPECT_EQ(result.Crc, Crc32Of("abababa"));
}

TEST(Unshrink, FollowsCodeSizeIncreasesUpTo13Bits) {
    // 9 bits for 'x', then 10 bits for 'y' and 257 ("xy"), then 13 bits
    // after three more increases for 258 ("yx").
    const std::string data = ShrinkCodes(
        {'x', kShrinkControl, 1, 'y', 257, kShrinkControl, 1, kShrinkControl, 1, kShrinkControl, 1, 258, 'z'});
    EXPECT_EQ(Unshrink(data, 7), "xyxyyxz");
}

TEST(Unshrink, PartialClearFreesOnlyCodesThatAreNoPrefix) {
    // 257 "ab", 258 "ba", 259 "abc". The clear keeps 257 (prefix of 259) and
    // frees 258 and 259, which are then defined anew: 258 "ca", 259 "aba".
    const std::string data = ShrinkCodes({'a', 'b', 257, 'c', kShrinkControl, 2, 257, 259, 258});
    EXPECT_EQ(Unshrink(data, 12), "ababcababaca");
}

TEST(Unshrink, IgnoresUnknownControlCommands) {
    EXPECT_EQ(Unshrink(ShrinkCodes({'p', kShrinkControl, 7, 'q'}), 2), "pq");
}

TEST(Unshrink, StopsAtTheEndOfTheInputWithoutAPartialCode) {
    // Three 9-bit codes take 27 bits: the padding of the fourth byte is no code.
    EXPECT_EQ(Unshrink(ShrinkCodes({'a', 'b', 'c'}), 3), "abc");
    EXPECT_EQ(Unshrink("", 0), "");
}

}  // namespace
}  // namespace orvik::test
