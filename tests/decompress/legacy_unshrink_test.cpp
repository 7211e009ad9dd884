// Shrunk (LZW) streams built code by code.
#include "archive/AbExcept.h"
#include "tests/support/bit_writer.h"
#include "tests/support/crc32.h"
#include "tests/support/legacy_decode.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace orvik::test {
namespace {

constexpr uint32_t kControl = 256;

// Writes the codes at the code size in force, following the size increases
// (256 then 1) as the decoder must.
std::string ShrinkCodes(std::initializer_list<uint32_t> codes) {
    TBitWriter writer;
    int size = 9;
    bool afterControl = false;
    for (uint32_t code : codes) {
        writer.Bits(code, size);
        if (afterControl && code == 1)
            ++size;
        afterControl = !afterControl && code == kControl;
    }
    return writer.Bytes();
}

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
    const std::string data = ShrinkCodes({'x', kControl, 1, 'y', 257, kControl, 1, kControl, 1, kControl, 1, 258, 'z'});
    EXPECT_EQ(Unshrink(data, 7), "xyxyyxz");
}

TEST(Unshrink, PartialClearFreesOnlyCodesThatAreNoPrefix) {
    // 257 "ab", 258 "ba", 259 "abc". The clear keeps 257 (prefix of 259) and
    // frees 258 and 259, which are then defined anew: 258 "ca", 259 "aba".
    const std::string data = ShrinkCodes({'a', 'b', 257, 'c', kControl, 2, 257, 259, 258});
    EXPECT_EQ(Unshrink(data, 12), "ababcababaca");
}

TEST(Unshrink, IgnoresUnknownControlCommands) { EXPECT_EQ(Unshrink(ShrinkCodes({'p', kControl, 7, 'q'}), 2), "pq"); }

TEST(Unshrink, StopsAtTheEndOfTheInputWithoutAPartialCode) {
    // Three 9-bit codes take 27 bits: the padding of the fourth byte is no code.
    EXPECT_EQ(Unshrink(ShrinkCodes({'a', 'b', 'c'}), 3), "abc");
    EXPECT_EQ(Unshrink("", 0), "");
}

TEST(Unshrink, RejectsACodeSizeAbove13Bits) {
    const std::string data = ShrinkCodes({'x', kControl, 1, kControl, 1, kControl, 1, kControl, 1, kControl, 1, 'y'});
    try {
        Unshrink(data, 2);
        FAIL() << "accepted a 14-bit code size";
    } catch (const EDecodeError& e) {
        EXPECT_EQ(e.Message(), u"Corrupt shrunk data: code size above 13 bits");
    }
}

TEST(Unshrink, RejectsAPrefixChainThatLoops) {
    // The clear frees 257 and 258, the old code among them; 257 is then
    // defined with itself as prefix and its use never reaches a literal.
    const std::string data = ShrinkCodes({'a', 'b', 257, kControl, 2, 'c', 257});
    try {
        Unshrink(data, 100);
        FAIL() << "followed a looping prefix chain";
    } catch (const EDecodeError& e) {
        EXPECT_EQ(e.Message(), u"Corrupt shrunk data: prefix chain longer than the string stack");
    }
}

}  // namespace
}  // namespace orvik::test
