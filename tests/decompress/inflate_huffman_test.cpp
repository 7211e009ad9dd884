// Huffman decode tables: canonical codes, the fixed trees, and agreement
// with a plain single-level table for any set of code lengths, including
// over-subscribed and incomplete ones.
#include "decompress/AbDfHufD.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvik {
namespace {

// The symbol goes in the low 16 bits, the code length in bits 16 to 23 and the extra-bit count
// from bit 24 up, so Packed(285, 8, 16) is 285 | 8 << 16 | 16 << 24.
uint32_t Packed(uint32_t symbol, uint32_t length, uint32_t extra) { return symbol | length << 16 | extra << 24; }

// The single-level table: every code in symbol order stored at each index
// whose low bits are its reversed code; later codes overwrite earlier ones.
std::vector<uint32_t> ReferenceTable(const std::vector<uint8_t>& lengths, int extraOffset, const uint8_t* extraBits) {
    // With every length zero, maxLength stays 0 and the table is one slot holding 0xFFFFFFFF.
    int maxLength = 0;
    std::vector<uint32_t> count(16, 0), next(16, 0);
    for (uint8_t length : lengths) {
        ++count[length];
        maxLength = std::max<int>(maxLength, length);
    }
    // Absent symbols are counted under length 0, and clearing that count keeps them from shifting
    // the first code of length 1.
    count[0] = 0;
    uint32_t code = 0;
    for (int length = 1; length < 16; ++length)
        next[length] = code = (code + count[length - 1]) << 1;
    // Slots that no code reaches keep 0xFFFFFFFF, which is what the tree under test must give for
    // the empty slots of an incomplete set.
    std::vector<uint32_t> table(size_t{1} << maxLength, 0xFFFFFFFF);
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const uint32_t length = lengths[symbol];
        if (length == 0)
            continue;
        // Codes are sent most significant bit first but read from bit 0 up, so only the low
        // `length` bits are reversed; code 110 becomes index 3. Over-subscribed sets run past
        // those bits and wrap onto slots already used.
        uint32_t value = next[length]++, reversed = 0;
        for (uint32_t bit = 0; bit < length; ++bit, value >>= 1)
            reversed = reversed << 1 | (value & 1);
        // Only symbols at or above extraOffset carry extra bits (257 for literal/length, 0 for
        // distance), indexed from that offset.
        const int extra = static_cast<int>(symbol) >= extraOffset ? extraBits[symbol - extraOffset] : 0;
        // Every index whose low `length` bits match is filled, stepping by 2^length; a 1-bit code
        // 0 in a 3-bit table fills 0, 2, 4 and 6.
        for (size_t index = reversed; index < table.size(); index += size_t{1} << length)
            table[index] = Packed(static_cast<uint32_t>(symbol), length, extra);
    }
    return table;
}

TEST(HuffmanTree, CanonicalCodesFromLengths) {
    TAbDfDecodeHuffmanTree tree(4, 15, AbDfCodeLengthMeanings);
    const std::vector<uint8_t> lengths = {2, 1, 3, 3};
    tree.Build(lengths, 0, 4);
    // The lookup width is the longest code length present, 3 here.
    EXPECT_EQ(tree.LookupBitLength(), 3);
    // Stream order 0, 10, 110, 111 -> index bits read from bit 0 upward.
    for (uint32_t index : {0u, 2u, 4u, 6u})
        EXPECT_EQ(tree.Decode(index), Packed(1, 1, 0));
    for (uint32_t index : {1u, 5u})
        EXPECT_EQ(tree.Decode(index), Packed(0, 2, 0));
    EXPECT_EQ(tree.Decode(3), Packed(2, 3, 0));
    EXPECT_EQ(tree.Decode(7), Packed(3, 3, 0));
}

TEST(HuffmanTree, FixedTrees) {
    EXPECT_EQ(StaticLitLenTree.LookupBitLength(), 9);
    EXPECT_EQ(StaticDistTree.LookupBitLength(), 5);
    // 7-bit code 0000000 is 256; 11000101 (reversed 10100011) is 285 with
    // its Deflate64 extra bits; 11000110 is 286 with the never-valid count.
    EXPECT_EQ(StaticLitLenTree.Decode(0), Packed(256, 7, 0));
    EXPECT_EQ(StaticLitLenTree.Decode(0b10100011), Packed(285, 8, 16));
    EXPECT_EQ(StaticLitLenTree.Decode(0b01100011), Packed(286, 8, 99));
    EXPECT_EQ(StaticDistTree.Decode(0b11111), Packed(31, 5, 14));
    EXPECT_EQ(StaticDistTree.Decode(0b00000), Packed(0, 5, 0));
}

// The 300 trials alternate literal/length and distance sets from a fixed seed, so a failing trial
// number can be reproduced.
TEST(HuffmanTree, AgreesWithTheSingleLevelTableForAnyLengths) {
    uint32_t seed = 99;
    const auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int trial = 0; trial < 300; ++trial) {
        const bool litLen = trial % 2 == 0;
        const int symbols = litLen ? 257 + static_cast<int>(next() % 30) : 1 + static_cast<int>(next() % 32);
        std::vector<uint8_t> lengths(symbols);
        const uint32_t maxLength = 1 + next() % 15;
        // Mostly short codes, some long, many absent; sets are often
        // over-subscribed or incomplete.
        for (auto& length : lengths)
            length = next() % 3 == 0 ? 0 : static_cast<uint8_t>(1 + next() % maxLength);
        // Every fifth trial uses an empty set.
        if (trial % 5 == 0)
            std::fill(lengths.begin(), lengths.end(), 0);
        TAbDfDecodeHuffmanTree tree(
            litLen ? 288 : 32, 15,
            litLen ? TAbDfSymbolMeanings(AbDfLitLenMeanings) : TAbDfSymbolMeanings(AbDfDistanceMeanings));
        // The lengths start at an offset in a longer list.
        std::vector<uint8_t> padded(3 + lengths.size(), 9);
        std::copy(lengths.begin(), lengths.end(), padded.begin() + 3);
        tree.Build(padded, 3, symbols);
        const auto reference = litLen ? ReferenceTable(lengths, 257, AbDfLengthExtraBits.data())
                                      : ReferenceTable(lengths, 0, AbDfDistanceExtraBits.data());
        ASSERT_EQ(size_t{1} << tree.LookupBitLength(), reference.size());
        for (uint32_t index = 0; index < reference.size(); ++index)
            ASSERT_EQ(tree.Decode(index), reference[index]) << trial << " " << index;
    }
}

// The first build leaves two 15-bit codes, and the second, all-zero build must give width 0 and an
// empty slot, so nothing from the earlier block survives.
TEST(HuffmanTree, RebuildsForEveryBlock) {
    TAbDfDecodeHuffmanTree tree(288, 15, AbDfLitLenMeanings);
    std::vector<uint8_t> lengths(288, 0);
    lengths[5] = 15;
    lengths[6] = 15;
    tree.Build(lengths, 0, 288);
    EXPECT_EQ(tree.Decode(0), Packed(5, 15, 0));
    lengths.assign(288, 0);
    tree.Build(lengths, 0, 288);
    EXPECT_EQ(tree.LookupBitLength(), 0);
    EXPECT_EQ(tree.Decode(0), 0xFFFFFFFFu);
}

// A tree for one symbol, a length over the tree's maximum of 7, and an index past a 1-bit table (2
// here) all raise EAssertionFailed rather than a decode error.
TEST(HuffmanTree, MisuseIsAnAssertion) {
    EXPECT_THROW(TAbDfDecodeHuffmanTree(1, 15, AbDfLitLenMeanings), EAssertionFailed);
    TAbDfDecodeHuffmanTree tree(19, 7, AbDfCodeLengthMeanings);
    const std::vector<uint8_t> tooLong = {8, 1};
    try {
        tree.Build(tooLong, 0, 2);
        ADD_FAILURE();
    } catch (const EAssertionFailed& error) {
        EXPECT_EQ(error.AssertionText, u"TAbDfDecodeHuffmanTree.Build: a code length is greater than 7");
    }
    const std::vector<uint8_t> lengths = {1, 1};
    tree.Build(lengths, 0, 2);
    EXPECT_THROW(tree.Decode(2), EAssertionFailed);
}

}  // namespace
}  // namespace orvik
