// Known-answer streams built bit by bit: stored, fixed and dynamic blocks,
// Deflate64 codes, and every malformed input the block decoder rejects.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "platform/Text.h"
#include "tests/support/cpu_paths.h"
#include "tests/support/crc32.h"
#include "tests/support/deflate_writer.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

class InflateBlocks : public test::TOnBothCpuPaths {};

using test::Crc32Of;
using test::InflateString;
using test::TDeflateWriter;

std::string InflateError(const std::string& compressed, bool deflate64 = false) {
    try {
        InflateString(compressed, deflate64);
    } catch (const EDecodeError& error) {
        return error.what();
    }
    return "no error";
}

// A dynamic block header with the given code-length code lengths (in
// symbol order 0..18) and the code lengths that follow, already encoded.
struct TDynamicHeader {
    int litLenCount;
    int distanceCount;
};

TDeflateWriter& DynamicHeader(TDeflateWriter& writer, bool final, TDynamicHeader counts) {
    return writer.Header(final, 2).Bits(counts.litLenCount - 257, 5).Bits(counts.distanceCount - 1, 5);
}

// Code-length code in which symbols 0..15 get 5-bit codes and 16, 17, 18
// too (19 symbols of length 5: incomplete but valid for the decoder).
// Every code length value is then sent as Code(symbol, 5).
TDeflateWriter& FlatCodeLengthCode(TDeflateWriter& writer) {
    writer.Bits(19 - 4, 4);
    for (int i = 0; i < 19; ++i)
        writer.Bits(5, 3);
    return writer;
}

// Sends the code lengths one symbol each.
TDeflateWriter& SendLengths(TDeflateWriter& writer, const std::vector<int>& lengths) {
    for (int length : lengths)
        writer.Code(length, 5);
    return writer;
}

TEST_P(InflateBlocks, EmptyFinalStoredBlockGivesNothingAndCrcZero) {
    const auto result = InflateString(TDeflateWriter().Stored(true, "").Bytes());
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.crc, 0u);
}

TEST_P(InflateBlocks, StoredBlocksFollowingOtherBlocks) {
    TDeflateWriter writer;
    writer.Header(false, 1).FixedSymbol('x').FixedSymbol(256);
    writer.Stored(false, "hello ");
    const std::string tail(4465, 'q');
    writer.Stored(true, tail);
    std::string expected = "xhello ";
    expected.append(tail);
    const auto result = InflateString(writer.Bytes());
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.crc, Crc32Of(expected));
}

TEST_P(InflateBlocks, StoredLengthMustMatchItsComplement) {
    std::string stream = TDeflateWriter().Stored(true, "abc").Bytes();
    stream[3] ^= 1;  // NLEN
    EXPECT_EQ(InflateError(stream),
              ToUtf8(u"invalid stored block (length and NOT length do not match) [InflateStoredBlock]"));
}

TEST_P(InflateBlocks, BlockTypeThreeIsRejected) {
    EXPECT_EQ(InflateError(TDeflateWriter().Header(true, 3).Bytes()),
              ToUtf8(u"starting new block, but invalid block type [Inflate]"));
}

TEST_P(InflateBlocks, LongestMatchAtDistanceOneRepeatsOneByte) {
    TDeflateWriter writer;
    writer.Header(true, 1).FixedSymbol('z').FixedLength(258).FixedDistance(1).FixedSymbol(256);
    EXPECT_EQ(InflateString(writer.Bytes()).output, std::string(259, 'z'));
}

TEST_P(InflateBlocks, OverlappingMatchesRepeatTheirPattern) {
    // Every distance from 1 to 20 against lengths around the 16-byte copy
    // steps, after a pattern of distinct bytes.
    for (int distance = 1; distance <= 20; ++distance) {
        for (int length : {3, 15, 16, 17, 31, 33, 100, 258}) {
            TDeflateWriter writer;
            writer.Header(true, 1);
            std::string expected;
            for (int i = 0; i < distance; ++i) {
                writer.FixedSymbol('a' + i);
                expected += static_cast<char>('a' + i);
            }
            writer.FixedLength(length).FixedDistance(distance).FixedSymbol('!').FixedSymbol(256);
            for (int i = 0; i < length; ++i)
                expected += expected[expected.size() - distance];
            expected += '!';
            EXPECT_EQ(InflateString(writer.Bytes()).output, expected) << distance << " " << length;
        }
    }
}

TEST_P(InflateBlocks, MatchesReachIntoEarlierBlocks) {
    TDeflateWriter writer;
    writer.Stored(false, "0123456789");
    writer.Header(false, 1).FixedLength(5).FixedDistance(10).FixedSymbol(256);
    writer.Header(true, 1).FixedLength(4).FixedDistance(12).FixedSymbol(256);
    EXPECT_EQ(InflateString(writer.Bytes()).output, "0123456789012343456");
}

TEST_P(InflateBlocks, DistanceBeyondTheOutputSoFarIsRejected) {
    TDeflateWriter writer;
    writer.Header(true, 1).FixedSymbol('a').FixedSymbol('b').FixedLength(3).FixedDistance(3).FixedSymbol(256);
    EXPECT_EQ(InflateError(writer.Bytes()),
              ToUtf8(u"distance reaches back before the start of the output [DecodeData]"));
}

TEST_P(InflateBlocks, FixedLengthSymbolsAbove285AreRejected) {
    for (int symbol : {286, 287}) {
        TDeflateWriter writer;
        writer.Header(true, 1).FixedSymbol(symbol).Bits(0, 16);
        EXPECT_EQ(InflateError(writer.Bytes()),
                  ToUtf8(u"decoded an invalid length symbol: greater than 285 [DecodeData]"));
    }
}

TEST_P(InflateBlocks, Symbol285IsLength258InDeflateAndTakes16BitsInDeflate64) {
    // 'a', then symbol 285 with distance 1, then end of block. In Deflate64
    // the symbol is followed by 16 extra bits (here 65535: length 65538).
    TDeflateWriter plain;
    plain.Header(true, 1).FixedSymbol('a').FixedSymbol(285).FixedDistance(1).FixedSymbol(256);
    EXPECT_EQ(InflateString(plain.Bytes()).output, std::string(259, 'a'));

    TDeflateWriter longest;
    longest.Header(true, 1).FixedSymbol('a');
    for (int i = 0; i < 5; ++i)
        longest.FixedSymbol(285).Bits(65535, 16).FixedDistance(1);
    longest.FixedSymbol(285).Bits(0, 16).FixedDistance(1).FixedSymbol(256);
    const auto result = InflateString(longest.Bytes(), true);
    const std::string expected(1 + 5 * 65538 + 3, 'a');
    EXPECT_EQ(result.output.size(), expected.size());
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.crc, Crc32Of(expected));
}

TEST_P(InflateBlocks, DistanceCodes30And31OnlyInDeflate64) {
    // 70000 literal bytes through stored blocks, then matches at distances
    // that only the Deflate64 codes reach.
    std::string history;
    for (int i = 0; i < 70000; ++i)
        history += static_cast<char>((i * 7 + i / 251) & 0xFF);
    for (int distance : {32769, 49152, 49153, 65536}) {
        TDeflateWriter writer;
        writer.Stored(false, history.substr(0, 65535));
        writer.Stored(false, history.substr(65535));
        writer.Header(true, 1).FixedLength(10).FixedDistance(distance).FixedSymbol(256);
        const auto result = InflateString(writer.Bytes(), true);
        EXPECT_EQ(result.output, history + history.substr(history.size() - distance, 10)) << distance;
        EXPECT_EQ(InflateError(writer.Bytes()),
                  ToUtf8(u"decoded an invalid distance symbol: greater than 29 [DecodeData]"));
    }
}

TEST_P(InflateBlocks, DynamicBlockDecodes) {
    // Literal/length lengths: 'A' and 'B' 2 bits, 256 and 257 2 bits;
    // one distance code of length 1 (symbol 0, distance 1).
    TDeflateWriter writer;
    DynamicHeader(writer, true, {258, 1});
    FlatCodeLengthCode(writer);
    std::vector<int> lengths(259, 0);
    lengths['A'] = 2;
    lengths['B'] = 2;
    lengths[256] = 2;
    lengths[257] = 2;
    lengths[258] = 1;  // the distance code
    SendLengths(writer, lengths);
    // Codes: 'A' 00, 'B' 01, 256 10, 257 (length 3) 11; distance 0.
    writer.Code(0, 2).Code(1, 2).Code(3, 2).Code(0, 1).Code(2, 2);
    EXPECT_EQ(InflateString(writer.Bytes()).output, "ABBBB");
}

TEST_P(InflateBlocks, DynamicCountsAreChecked) {
    TDeflateWriter tooManyLiterals;
    DynamicHeader(tooManyLiterals, true, {287, 1});
    FlatCodeLengthCode(tooManyLiterals);
    EXPECT_EQ(InflateError(tooManyLiterals.Bytes()),
              ToUtf8(u"count of literal codes in dynamic block is greater than 286 [InflateDynamicBlock]"));

    // 32 distance codes: rejected in Deflate, accepted in Deflate64.
    TDeflateWriter writer;
    DynamicHeader(writer, true, {257, 32});
    FlatCodeLengthCode(writer);
    std::vector<int> lengths(257 + 32, 0);
    lengths['C'] = 1;
    lengths[256] = 1;
    lengths[257 + 31] = 1;
    SendLengths(writer, lengths);
    writer.Code(0, 1).Code(1, 1);
    EXPECT_EQ(InflateError(writer.Bytes()),
              ToUtf8(u"count of distance codes in dynamic block is greater than 30 [InflateDynamicBlock]"));
    EXPECT_EQ(InflateString(writer.Bytes(), true).output, "C");
}

TEST_P(InflateBlocks, CodeLengthRepeatsAreChecked) {
    // 16 as the first code length: nothing to repeat.
    TDeflateWriter first;
    DynamicHeader(first, true, {257, 1});
    FlatCodeLengthCode(first);
    first.Code(16, 5).Bits(0, 2);
    EXPECT_EQ(InflateError(first.Bytes()),
              ToUtf8(u"repeat code 16 with no previous code length {ReadLitDistCodeLengths}"));

    // 16 repeating past the 258 lengths.
    TDeflateWriter overrun;
    DynamicHeader(overrun, true, {257, 1});
    FlatCodeLengthCode(overrun);
    overrun.Code(18, 5).Bits(127, 7).Code(18, 5).Bits(127 - 21, 7);  // 138 + 117 = 255 zeros
    overrun.Code(1, 5).Code(16, 5).Bits(3, 2);                       // 1, then 6 more of it
    EXPECT_EQ(InflateError(overrun.Bytes()),
              ToUtf8(u"repeat code 16 runs past the end of the code lengths {ReadLitDistCodeLengths}"));
}

TEST_P(InflateBlocks, ZeroRunPastTheEndEndsTheLengths) {
    // 'Q' and 256 get length 1, then one run of 138 zeros covers the rest
    // (more than remain) including the single distance length.
    TDeflateWriter writer;
    DynamicHeader(writer, true, {257, 1});
    FlatCodeLengthCode(writer);
    writer.Code(18, 5).Bits('Q' - 11, 7).Code(1, 5);
    writer.Code(18, 5).Bits(127, 7).Code(18, 5).Bits(256 - ('Q' + 1) - 138 - 11, 7).Code(1, 5);
    writer.Code(18, 5).Bits(127, 7);
    writer.Code(0, 1).Code(0, 1).Code(1, 1);
    EXPECT_EQ(InflateString(writer.Bytes()).output, "QQ");
}

TEST_P(InflateBlocks, CodeLengthCodeWithoutCodesIsRejected) {
    TDeflateWriter writer;
    DynamicHeader(writer, true, {257, 1});
    writer.Bits(0, 4).Bits(0, 12);
    EXPECT_EQ(InflateError(writer.Bytes()), ToUtf8(u"decoded a symbol not between 0 and 18 {ReadLitDistCodeLengths}"));
}

TEST_P(InflateBlocks, LengthWithoutDistanceCodesIsRejected) {
    // Literal/length tree: 'x' and 256 and 257 with 2-bit codes; the one
    // distance length is 0. Incomplete literal codes hit an empty slot.
    for (bool deflate64 : {false, true}) {
        TDeflateWriter writer;
        DynamicHeader(writer, true, {258, 1});
        FlatCodeLengthCode(writer);
        std::vector<int> lengths(259, 0);
        lengths['x'] = 2;
        lengths[256] = 2;
        lengths[257] = 2;
        SendLengths(writer, lengths);
        writer.Code(0, 2).Code(2, 2).Bits(0, 8);
        EXPECT_EQ(InflateError(writer.Bytes(), deflate64),
                  ToUtf8(deflate64 ? u"decoded an invalid distance symbol: greater than 31 [DecodeData]"
                                   : u"decoded an invalid distance symbol: greater than 29 [DecodeData]"));

        TDeflateWriter emptySlot;
        DynamicHeader(emptySlot, true, {258, 1});
        FlatCodeLengthCode(emptySlot);
        SendLengths(emptySlot, lengths);
        emptySlot.Code(3, 2);
        EXPECT_EQ(InflateError(emptySlot.Bytes(), deflate64),
                  ToUtf8(u"decoded an invalid length symbol: greater than 285 [DecodeData]"));
    }
}

TEST_P(InflateBlocks, InputEndingEarlyNamesTheReadingStep) {
    struct TCase {
        std::string stream;
        std::u16string routine;
    };
    const std::string stored = TDeflateWriter().Stored(true, "abcdefgh").Bytes();
    // 32 bits: the last two are the start of an 8-bit code that the
    // stream does not finish (a length symbol).
    TDeflateWriter fixed;
    fixed.Header(false, 1).FixedSymbol(200).FixedSymbol(200).FixedSymbol(200).Code(3, 2);
    const TCase cases[] = {
        {"", u"ReadBit"},
        {stored.substr(0, stored.size() - 2), u"ReadBuffer"},
        {fixed.Bytes(), u"DiscardBits"},
        // A non-final block that ends exactly on a word: the next header.
        {TDeflateWriter().Stored(false, "abc").Bytes().substr(0, 8), u"ReadBit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InflateError(c.stream),
                  ToUtf8(u"no more compressed data in stream [TAbDfInBitStream." + c.routine + u"]"))
            << c.stream.size();
    // Dynamic header fields: 19 code-length code lengths do not fit in the
    // 32 bits of the stream.
    EXPECT_EQ(InflateError(TDeflateWriter().Header(true, 2).Bits(0, 10).Bits(15, 4).Bits(0, 15).Bytes()),
              ToUtf8(u"no more compressed data in stream [TAbDfInBitStream.ReadBits]"));
}

TEST_P(InflateBlocks, OutputLongerThanTheWindowArrivesInOrder) {
    // 600 KiB of a slowly changing pattern in fixed blocks: literals and
    // far matches, written through many slides.
    TDeflateWriter writer;
    std::string expected;
    writer.Header(true, 1);
    uint32_t seed = 1;
    while (expected.size() < 600 * 1024) {
        seed = seed * 1103515245 + 12345;
        if (expected.size() < 1000 || (seed >> 16) % 3 == 0) {
            const char c = static_cast<char>(seed >> 24);
            writer.FixedSymbol(static_cast<uint8_t>(c));
            expected += c;
        } else {
            const int length = 3 + static_cast<int>((seed >> 8) % 256);
            const int distance = 1 + static_cast<int>((seed >> 4) % std::min<size_t>(expected.size(), 32768));
            writer.FixedLength(length).FixedDistance(distance);
            for (int i = 0; i < length; ++i)
                expected += expected[expected.size() - distance];
        }
    }
    writer.FixedSymbol(256);
    const auto result = InflateString(writer.Bytes());
    ASSERT_EQ(result.output.size(), expected.size());
    EXPECT_TRUE(result.output == expected);
    EXPECT_EQ(result.crc, Crc32Of(expected));
}

ORVIK_ON_BOTH_CPU_PATHS(InflateBlocks);

}  // namespace
}  // namespace orvik
