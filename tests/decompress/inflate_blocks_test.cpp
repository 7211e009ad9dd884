// Known-answer streams built bit by bit: stored, fixed and dynamic blocks,
// Deflate64 codes, and every malformed input the block decoder rejects.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "platform/Text.h"
#include "tests/support/cpu_paths.h"
#include "tests/support/crc32.h"
#include "tests/support/deflate_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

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

// 70000 literal bytes, enough for matches at distances only the Deflate64
// codes 30 and 31 reach.
std::string FarHistory() {
    std::string history;
    for (int i = 0; i < 70000; ++i)
        history += static_cast<char>((i * 7 + i / 251) & 0xFF);
    return history;
}

constexpr int kFarDistances[] = {32769, 49152, 49153, 65536};

// The history in stored blocks, then a match of 10 at the distance.
std::string FarMatch(const std::string& history, int distance) {
    TDeflateWriter writer;
    writer.Stored(false, history.substr(0, 65535));
    writer.Stored(false, history.substr(65535));
    writer.Header(true, 1).FixedLength(10).FixedDistance(distance).FixedSymbol(256);
    return writer.Bytes();
}

// A dynamic block with 32 distance codes that decodes to "C" in Deflate64.
std::string ThirtyTwoDistanceCodes() {
    TDeflateWriter writer;
    DynamicHeader(writer, true, {257, 32});
    FlatCodeLengthCode(writer);
    std::vector<int> lengths(257 + 32, 0);
    lengths['C'] = 1;
    lengths[256] = 1;
    lengths[257 + 31] = 1;
    SendLengths(writer, lengths);
    writer.Code(0, 1).Code(1, 1);
    return writer.Bytes();
}

// Literal/length lengths for 'x', 256 and 257 (2-bit codes, incomplete)
// and no distance code.
std::vector<int> LengthsWithoutDistances() {
    std::vector<int> lengths(259, 0);
    lengths['x'] = 2;
    lengths[256] = 2;
    lengths[257] = 2;
    return lengths;
}

std::string DynamicStream(const std::vector<int>& lengths, TDynamicHeader counts,
                          const std::function<void(TDeflateWriter&)>& body) {
    TDeflateWriter writer;
    DynamicHeader(writer, true, counts);
    FlatCodeLengthCode(writer);
    SendLengths(writer, lengths);
    body(writer);
    return writer.Bytes();
}

// A stream the decoder must refuse, and the cause it names.
struct TMalformed {
    std::string what;
    std::string stream;
    bool deflate64;
    std::u16string message;
};

std::vector<TMalformed> MalformedStreams() {
    const std::u16string ended = u"no more compressed data in stream [TAbDfInBitStream.";
    const std::u16string badLength = u"decoded an invalid length symbol: greater than 285 [DecodeData]";
    std::vector<TMalformed> rows;
    std::string badComplement = TDeflateWriter().Stored(true, "abc").Bytes();
    badComplement[3] ^= 1;  // NLEN
    rows.push_back({"stored length against its complement", badComplement, false,
                    u"invalid stored block (length and NOT length do not match) [InflateStoredBlock]"});
    rows.push_back({"block type 3", TDeflateWriter().Header(true, 3).Bytes(), false,
                    u"starting new block, but invalid block type [Inflate]"});
    rows.push_back({"distance before the start of the output",
                    TDeflateWriter()
                        .Header(true, 1)
                        .FixedSymbol('a')
                        .FixedSymbol('b')
                        .FixedLength(3)
                        .FixedDistance(3)
                        .FixedSymbol(256)
                        .Bytes(),
                    false, u"distance reaches back before the start of the output [DecodeData]"});
    for (int symbol : {286, 287})
        rows.push_back({"fixed length symbol " + std::to_string(symbol),
                        TDeflateWriter().Header(true, 1).FixedSymbol(symbol).Bits(0, 16).Bytes(), false, badLength});
    const std::string history = FarHistory();
    for (int distance : kFarDistances)
        rows.push_back({"Deflate64 distance " + std::to_string(distance) + " in Deflate", FarMatch(history, distance),
                        false, u"decoded an invalid distance symbol: greater than 29 [DecodeData]"});
    TDeflateWriter tooManyLiterals;
    DynamicHeader(tooManyLiterals, true, {287, 1});
    FlatCodeLengthCode(tooManyLiterals);
    rows.push_back({"287 literal/length codes", tooManyLiterals.Bytes(), false,
                    u"count of literal codes in dynamic block is greater than 286 [InflateDynamicBlock]"});
    rows.push_back({"32 distance codes in Deflate", ThirtyTwoDistanceCodes(), false,
                    u"count of distance codes in dynamic block is greater than 30 [InflateDynamicBlock]"});
    TDeflateWriter repeatFirst;
    DynamicHeader(repeatFirst, true, {257, 1});
    FlatCodeLengthCode(repeatFirst);
    repeatFirst.Code(16, 5).Bits(0, 2);
    rows.push_back({"repeat code 16 first", repeatFirst.Bytes(), false,
                    u"repeat code 16 with no previous code length {ReadLitDistCodeLengths}"});
    TDeflateWriter overrun;
    DynamicHeader(overrun, true, {257, 1});
    FlatCodeLengthCode(overrun);
    overrun.Code(18, 5).Bits(127, 7).Code(18, 5).Bits(127 - 21, 7);  // 138 + 117 = 255 zeros
    overrun.Code(1, 5).Code(16, 5).Bits(3, 2);                       // 1, then 6 more of it
    rows.push_back({"repeat code 16 past the last length", overrun.Bytes(), false,
                    u"repeat code 16 runs past the end of the code lengths {ReadLitDistCodeLengths}"});
    TDeflateWriter noCodeLengthCodes;
    DynamicHeader(noCodeLengthCodes, true, {257, 1});
    noCodeLengthCodes.Bits(0, 4).Bits(0, 12);
    rows.push_back({"code-length code without codes", noCodeLengthCodes.Bytes(), false,
                    u"decoded a symbol not between 0 and 18 {ReadLitDistCodeLengths}"});
    for (bool deflate64 : {false, true}) {
        const std::string suffix = deflate64 ? " (Deflate64)" : "";
        rows.push_back({"length without distance codes" + suffix,
                        DynamicStream(LengthsWithoutDistances(), {258, 1},
                                      [](TDeflateWriter& w) { w.Code(0, 2).Code(2, 2).Bits(0, 8); }),
                        deflate64,
                        deflate64 ? u"decoded an invalid distance symbol: greater than 31 [DecodeData]"
                                  : u"decoded an invalid distance symbol: greater than 29 [DecodeData]"});
        rows.push_back({"empty slot of an incomplete literal/length code" + suffix,
                        DynamicStream(LengthsWithoutDistances(), {258, 1}, [](TDeflateWriter& w) { w.Code(3, 2); }),
                        deflate64, badLength});
    }
    const std::string stored = TDeflateWriter().Stored(true, "abcdefgh").Bytes();
    // 32 bits: the last two are the start of an 8-bit code that the stream
    // does not finish (a length symbol).
    TDeflateWriter fixed;
    fixed.Header(false, 1).FixedSymbol(200).FixedSymbol(200).FixedSymbol(200).Code(3, 2);
    rows.push_back({"no input", "", false, ended + u"ReadBit]"});
    rows.push_back({"stored block cut short", stored.substr(0, stored.size() - 2), false, ended + u"ReadBuffer]"});
    rows.push_back({"fixed code cut short", fixed.Bytes(), false, ended + u"DiscardBits]"});
    rows.push_back({"no block after a non-final block ending on a word",
                    TDeflateWriter().Stored(false, "abc").Bytes().substr(0, 8), false, ended + u"ReadBit]"});
    // 19 code-length code lengths do not fit in the 32 bits of the stream.
    rows.push_back({"dynamic header cut short",
                    TDeflateWriter().Header(true, 2).Bits(0, 10).Bits(15, 4).Bits(0, 15).Bytes(), false,
                    ended + u"ReadBits]"});
    return rows;
}

// zlib's raw inflate, to the end or to its first complaint.
bool ZlibRejects(const std::string& stream) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::vector<Bytef> out(1 << 16);
    int result = Z_OK;
    do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        result = inflate(&z, Z_FINISH);
    } while (result == Z_OK || (result == Z_BUF_ERROR && z.avail_out == 0));
    inflateEnd(&z);
    return result != Z_STREAM_END;
}

TEST_P(InflateBlocks, MalformedStreamsAreRejectedWithTheirCause) {
    ASSERT_FALSE(ZlibRejects(TDeflateWriter().Stored(true, "abc").Bytes())) << "the control accepts a sound stream";
    for (const TMalformed& row : MalformedStreams()) {
        EXPECT_EQ(InflateError(row.stream, row.deflate64), ToUtf8(row.message)) << row.what;
        // zlib, which knows no Deflate64, rejects every Deflate row too.
        if (!row.deflate64) {
            EXPECT_TRUE(ZlibRejects(row.stream)) << row.what;
        }
    }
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
    const std::string history = FarHistory();
    for (int distance : kFarDistances) {
        const std::string stream = FarMatch(history, distance);
        const auto result = InflateString(stream, true);
        EXPECT_EQ(result.output, history + history.substr(history.size() - distance, 10)) << distance;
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

TEST_P(InflateBlocks, ThirtyTwoDistanceCodesOnlyInDeflate64) {
    EXPECT_EQ(InflateString(ThirtyTwoDistanceCodes(), true).output, "C");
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
