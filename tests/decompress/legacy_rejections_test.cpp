// Every malformed input the shrunk, reduced and imploded decoders reject,
// with the cause each one names.
#include "decompress/DecodeError.h"
#include "tests/support/bit_writer.h"
#include "tests/support/legacy_decode.h"
#include "tests/support/shrink_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvik::test {
namespace {

struct TLegacyRejection {
    std::string what;
    TLegacyEntry entry;
    std::u16string message;
};

std::string BytesOf(const std::string& bytes) {
    TBitWriter writer;
    for (char c : bytes)
        writer.Bits(static_cast<uint8_t>(c), 8);
    return writer.Bytes();
}

TLegacyEntry Entry(TCompressionMethod method, std::string data, int64_t size, uint8_t dictionary = 0,
                   uint8_t trees = 0) {
    TLegacyEntry entry;
    entry.Method = method;
    entry.Data = std::move(data);
    entry.UncompressedSize = size;
    entry.DictionarySize = dictionary;
    entry.TreeCount = trees;
    return entry;
}

std::vector<TLegacyRejection> LegacyRejections() {
    const uint32_t control = kShrinkControl;
    return {
        {"shrunk code size above 13 bits",
         Entry(TCompressionMethod::Shrunk,
               ShrinkCodes({'x', control, 1, control, 1, control, 1, control, 1, control, 1, 'y'}), 2),
         u"Corrupt shrunk data: code size above 13 bits"},
        // The clear frees 257 and 258, the old code among them; 257 is then
        // defined with itself as prefix and its use never reaches a literal.
        {"shrunk prefix chain that loops",
         Entry(TCompressionMethod::Shrunk, ShrinkCodes({'a', 'b', 257, control, 2, 'c', 257}), 100),
         u"Corrupt shrunk data: prefix chain longer than the string stack"},
        {"reduced follower set of 33",
         Entry(TCompressionMethod::ReducedFactor1, TBitWriter().Bits(33, 6).Bytes() + std::string(40, 'x'), 10),
         u"Corrupt reduced data: follower set longer than 32"},
        // Five runs of 16 values for the 64-value length tree.
        {"imploded tree with 80 codes for 64 values",
         Entry(TCompressionMethod::Imploded, BytesOf("\x04\xF5\xF5\xF5\xF5\xF5") + std::string(8, '\0'), 10, 2, 2),
         u"Corrupt imploded data: a tree assigns more codes than it has"},
    };
}

TEST(LegacyDecoders, MalformedStreamsAreRejectedWithTheirCause) {
    for (const TLegacyRejection& row : LegacyRejections()) {
        try {
            DecodeLegacy(row.entry);
            ADD_FAILURE() << "accepted: " << row.what;
        } catch (const EDecodeError& e) {
            EXPECT_EQ(e.Kind, TDecodeErrorKind::InvalidData) << row.what;
            EXPECT_EQ(e.Message(), row.message) << row.what;
        }
    }
}

}  // namespace
}  // namespace orvik::test
