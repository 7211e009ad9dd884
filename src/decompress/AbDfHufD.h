// Huffman decoding tables for inflate, the symbol tables of Deflate and
// Deflate64, and the two trees of fixed-code blocks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orvik {

// Length symbols 257..285 (index symbol - 257). The last entry is the
// Deflate64 meaning of symbol 285 (3 + 16 extra bits); plain Deflate reads
// that symbol as length 258 without extra bits.
inline constexpr std::array<uint16_t, 29> AbDfLengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
// Extra bits of symbols 257..287; 286 and 287 are never valid.
inline constexpr std::array<uint8_t, 31> AbDfLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2,  2,  2, 2,
                                                                3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16, 99, 99};
// Distance symbols 0..31; 30 and 31 exist only in Deflate64.
inline constexpr std::array<uint16_t, 32> AbDfDistanceBase = {
    1,   2,   3,   4,   5,    7,    9,    13,   17,   25,   33,   49,    65,    97,    129,   193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
inline constexpr std::array<uint8_t, 32> AbDfDistanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// Order in which a dynamic block sends the code-length code lengths.
inline constexpr std::array<uint8_t, 19> AbDfCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr int kAbDfLitLenSymbols = 288;
constexpr int kAbDfDistanceSymbols = 32;
constexpr int kAbDfCodeLengthSymbols = 19;

// A decode table entry is 64 bits. The low word is what the block decoder's
// loop reads:
//   bits 0-7   bits to consume: code length + extra bits
//   bits 8-11  code length
//   bit 12     link to a subtable that starts at the value
//   bit 14     needs a closer look: end of block, a slot no code reaches,
//              or a symbol that only Deflate64 allows
//   bit 15     literal
//   bits 16-31 value: literal byte, length or distance base, subtable start
// The high word is the packed entry of Decode: bits 0-15 symbol, 16-23 code
// length, 24-31 extra bits; 0xFFFFFFFF where no code reaches.
namespace AbDfEntry {
constexpr uint32_t kSubtable = 0x1000;
constexpr uint32_t kSpecial = 0x4000;
constexpr uint32_t kLiteral = 0x8000;
constexpr uint32_t kNoCode = 0xFFFFFFFF;

inline uint32_t Consumed(uint64_t entry) { return static_cast<uint32_t>(entry) & 0xFF; }
inline uint32_t CodeLength(uint64_t entry) { return (static_cast<uint32_t>(entry) >> 8) & 0xF; }
// The code length of an entry that is not a link, as a shift count: the
// bits above it up to bit 13 are clear there, and a 64-bit shift masks its
// count to 6 bits anyway, so the mask costs no instruction.
inline uint32_t CodeLengthShift(uint64_t entry) { return (static_cast<uint32_t>(entry) >> 8) & 63; }
inline uint32_t Value(uint64_t entry) { return static_cast<uint32_t>(entry) >> 16; }
inline uint32_t Packed(uint64_t entry) { return static_cast<uint32_t>(entry >> 32); }
inline uint32_t Symbol(uint64_t entry) { return Packed(entry) & 0xFFFF; }
}  // namespace AbDfEntry

// What each symbol of an alphabet means to the block decoder: bits 0-7 its
// extra-bit count, bits 14-15 its flags, bits 16-31 its value.
using TAbDfSymbolMeanings = std::span<const uint32_t>;
extern const std::array<uint32_t, kAbDfLitLenSymbols> AbDfLitLenMeanings;
extern const std::array<uint32_t, kAbDfDistanceSymbols> AbDfDistanceMeanings;
extern const std::array<uint32_t, kAbDfCodeLengthSymbols> AbDfCodeLengthMeanings;

// A decode table: the primary part indexed by the low primaryBits bits of
// the stream; a subtable link adds the next bits (masked by subtableMask) to
// its value.
struct TAbDfDecodeView {
    const uint64_t* table;
    uint32_t primaryMask;
    uint32_t primaryBits;
    uint32_t subtableMask;

    uint64_t Lookup(uint64_t bits) const {
        uint64_t entry = table[bits & primaryMask];
        if (entry & AbDfEntry::kSubtable)
            entry = table[AbDfEntry::Value(entry) + ((bits >> primaryBits) & subtableMask)];
        return entry;
    }
};

// Turns the next bits of the stream into a symbol with one lookup, or two
// for codes longer than the primary table. Decoding behaves as a single
// table of 2^LookupBitLength entries in which, for every code in symbol
// order, each index whose low bits are that code holds its entry; later
// codes overwrite earlier ones, and slots that no code reaches decode to
// kNoCode.
class TAbDfDecodeHuffmanTree {
public:
    TAbDfDecodeHuffmanTree(int32_t alphabetSize, int32_t maxCodeLength, TAbDfSymbolMeanings meanings);

    // Codes for symbols 0..count-1 from lengths[start..start+count-1].
    void Build(std::span<const uint8_t> lengths, int32_t start, int32_t count);
    // index: the next LookupBitLength bits; returns the packed entry.
    uint32_t Decode(uint32_t index) const;
    // The longest code length present.
    int32_t LookupBitLength() const { return lookupBits_; }

    // The tables as the block decoder's loop holds them in locals.
    TAbDfDecodeView View() const;

private:
    uint64_t MakeEntry(int32_t symbol, uint32_t codeLength) const;
    void StoreCode(uint32_t reversedCode, uint32_t codeLength, uint64_t entry, size_t& nextSubtable);

    int32_t maxCodeLength_;
    TAbDfSymbolMeanings meanings_;
    int32_t lookupBits_ = 0;
    int32_t primaryBits_ = 0;
    int32_t primaryLimit_;
    std::vector<uint64_t> table_;
};

inline TAbDfDecodeView TAbDfDecodeHuffmanTree::View() const {
    return {table_.data(), (1u << primaryBits_) - 1, static_cast<uint32_t>(primaryBits_),
            (1u << (lookupBits_ - primaryBits_)) - 1};
}

// The trees of fixed-code blocks, built once when the program starts.
extern const TAbDfDecodeHuffmanTree StaticLitLenTree;
extern const TAbDfDecodeHuffmanTree StaticDistTree;

}  // namespace orvik
