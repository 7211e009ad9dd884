/*
 * Builds the lookup tables for Deflate's canonical Huffman codes. Each symbol has a meaning word,
 * made once, that holds its base value, extra-bit count and flags. Build counts the code lengths,
 * assigns canonical codes, reverses them into the reader's bit order and writes 64-bit entries
 * into one vector. That vector holds a primary table indexed by the low bits, followed by
 * subtables for the longer codes. Build must run before any lookup and may run again for each
 * block, reusing the vector.
 */
#include "decompress/AbDfHufD.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <algorithm>

namespace orvik {

namespace {

using namespace AbDfEntry;

// Special, with the no-code marker in the high word, so that an unassigned bit pattern never
// decodes as a literal or a plain length.
constexpr uint64_t kNoCodeEntry = (static_cast<uint64_t>(kNoCode) << 32) | kSpecial;
// Primary table sizes: large enough that most literal/length codes and
// distance codes decode with one lookup, small enough to build quickly for
// every dynamic block and to stay in the first-level cache.
constexpr int32_t kLitLenPrimaryBits = 11;
constexpr int32_t kDistancePrimaryBits = 8;

// The value goes in bits 16 to 31 and the extra-bit count in the low byte, with flags between;
// MakeEntry keeps only flags at bit 14 or above.
constexpr uint32_t Meaning(uint32_t value, uint32_t extraBits, uint32_t flags = 0) {
    return value << 16 | flags | extraBits;
}

constexpr std::array<uint32_t, kAbDfLitLenSymbols> MakeLitLenMeanings() {
    std::array<uint32_t, kAbDfLitLenSymbols> meanings{};
    for (uint32_t symbol = 0; symbol < 256; ++symbol)
        meanings[symbol] = Meaning(symbol, 0, kLiteral);
    meanings[256] = Meaning(0, 0, kSpecial);
    // Symbol 285 and any above it are special. The inflater gives 285 length 258 in plain Deflate
    // and reads its extra bits in Deflate64; any higher symbol fails there.
    for (uint32_t symbol = 257; symbol < kAbDfLitLenSymbols; ++symbol) {
        const uint32_t extra = AbDfLengthExtraBits[symbol - 257];
        const bool plain = symbol < 285;
        meanings[symbol] = Meaning(symbol <= 285 ? AbDfLengthBase[symbol - 257] : 0, extra, plain ? 0 : kSpecial);
    }
    return meanings;
}

constexpr std::array<uint32_t, kAbDfDistanceSymbols> MakeDistanceMeanings() {
    std::array<uint32_t, kAbDfDistanceSymbols> meanings{};
    for (uint32_t symbol = 0; symbol < kAbDfDistanceSymbols; ++symbol)
        meanings[symbol] = Meaning(AbDfDistanceBase[symbol], AbDfDistanceExtraBits[symbol], symbol < 30 ? 0 : kSpecial);
    return meanings;
}

constexpr std::array<uint32_t, kAbDfCodeLengthSymbols> MakeCodeLengthMeanings() {
    std::array<uint32_t, kAbDfCodeLengthSymbols> meanings{};
    for (uint32_t symbol = 0; symbol < kAbDfCodeLengthSymbols; ++symbol)
        meanings[symbol] = Meaning(symbol, 0);
    return meanings;
}

uint32_t ReverseBits(uint32_t code, uint32_t length) {
    uint32_t reversed = 0;
    for (uint32_t bit = 0; bit < length; ++bit, code >>= 1)
        reversed = (reversed << 1) | (code & 1);
    return reversed;
}

TAbDfDecodeHuffmanTree MakeStaticLitLenTree() {
    std::array<uint8_t, kAbDfLitLenSymbols> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    TAbDfDecodeHuffmanTree tree(kAbDfLitLenSymbols, 15, AbDfLitLenMeanings);
    tree.Build(lengths, 0, kAbDfLitLenSymbols);
    return tree;
}

TAbDfDecodeHuffmanTree MakeStaticDistTree() {
    std::array<uint8_t, kAbDfDistanceSymbols> lengths{};
    lengths.fill(5);
    TAbDfDecodeHuffmanTree tree(kAbDfDistanceSymbols, 15, AbDfDistanceMeanings);
    tree.Build(lengths, 0, kAbDfDistanceSymbols);
    return tree;
}

}  // namespace

// These must stay above the static trees at the end of the file. Within one file, initialisation
// follows definition order, and those trees read the meanings while they build.
const std::array<uint32_t, kAbDfLitLenSymbols> AbDfLitLenMeanings = MakeLitLenMeanings();
const std::array<uint32_t, kAbDfDistanceSymbols> AbDfDistanceMeanings = MakeDistanceMeanings();
const std::array<uint32_t, kAbDfCodeLengthSymbols> AbDfCodeLengthMeanings = MakeCodeLengthMeanings();

// Alphabets larger than the distance alphabet get an 11-bit primary table and the others get 8. A
// single no-code slot stands until the first Build.
TAbDfDecodeHuffmanTree::TAbDfDecodeHuffmanTree(int32_t alphabetSize, int32_t maxCodeLength,
                                               TAbDfSymbolMeanings meanings)
    : maxCodeLength_(maxCodeLength),
      meanings_(meanings),
      primaryLimit_(alphabetSize > kAbDfDistanceSymbols ? kLitLenPrimaryBits : kDistancePrimaryBits),
      table_(1, kNoCodeEntry) {
    ORVIK_ASSERT(alphabetSize >= 2, u"TAbDfDecodeHuffmanTree.Create: a huffman tree must be for at least two symbols");
}

// Only count lengths from start are used, so a dynamic block's literal/length and distance trees
// can come from one array. A length of 0 leaves its symbol without a code.
void TAbDfDecodeHuffmanTree::Build(std::span<const uint8_t> lengths, int32_t start, int32_t count) {
    const auto codeLengths = lengths.subspan(start, count);
    std::array<uint32_t, 16> lengthCount{};
    for (const uint8_t length : codeLengths) {
        ORVIK_ASSERT(length <= maxCodeLength_,
                     u"TAbDfDecodeHuffmanTree.Build: a code length is greater than " + IntToStr(maxCodeLength_));
        ++lengthCount[length];
    }
    // The longest length in use sets the lookup width. If every length is 0, it stays 0 and the
    // table is a single no-code slot.
    lookupBits_ = 0;
    for (int32_t length = 1; length <= maxCodeLength_; ++length)
        if (lengthCount[length] != 0)
            lookupBits_ = length;
    primaryBits_ = std::min(primaryLimit_, lookupBits_);

    uint32_t longCodes = 0;
    for (int32_t length = primaryBits_ + 1; length <= lookupBits_; ++length)
        longCodes += lengthCount[length];
    const size_t primarySize = size_t{1} << primaryBits_;
    // Each code longer than the primary width gets room for a whole subtable, which is enough even
    // if every such code opens its own.
    table_.resize(primarySize + (size_t{longCodes} << (lookupBits_ - primaryBits_)));
    std::fill_n(table_.begin(), primarySize, kNoCodeEntry);

    // Canonical codes: the first code of each length follows the codes of
    // the length below it.
    std::array<uint32_t, 16> nextCode{};
    lengthCount[0] = 0;
    uint32_t code = 0;
    // In the fixed literal/length code, the 24 codes of length 7 start at 0. The 152 of length 8
    // start at (0 + 24) << 1 = 48, and the 112 of length 9 start at (48 + 152) << 1 = 400.
    for (int32_t length = 1; length <= maxCodeLength_; ++length) {
        code = (code + lengthCount[length - 1]) << 1;
        nextCode[length] = code;
    }
    size_t nextSubtable = primarySize;
    for (int32_t symbol = 0; symbol < count; ++symbol) {
        const uint32_t length = codeLengths[symbol];
        if (length == 0)
            continue;
        // Codes go out most significant bit first; the reader serves bits
        // least significant first.
        const uint32_t reversed = ReverseBits(nextCode[length]++, length);
        StoreCode(reversed, length, MakeEntry(symbol, length), nextSubtable);
    }
}

// The low word holds the meaning's value and high flags, the code length from bit 8, and the bits
// the whole symbol consumes in the low byte. The high word packs the symbol, the code length at
// bit 16 and the extra-bit count at bit 24; this is the layout the code-length reader splits.
uint64_t TAbDfDecodeHuffmanTree::MakeEntry(int32_t symbol, uint32_t codeLength) const {
    const uint32_t meaning = meanings_[symbol];
    const uint32_t extraBits = meaning & 0xFF;
    const uint32_t low = (meaning & 0xFFFFC000) | codeLength << 8 | (codeLength + extraBits);
    const uint32_t packed = static_cast<uint32_t>(symbol) | codeLength << 16 | extraBits << 24;
    return static_cast<uint64_t>(packed) << 32 | low;
}

void TAbDfDecodeHuffmanTree::StoreCode(uint32_t reversedCode, uint32_t codeLength, uint64_t entry,
                                       size_t& nextSubtable) {
    const uint32_t primaryBits = primaryBits_;
    const uint32_t primarySize = 1u << primaryBits;
    // A short code fills every slot whose low bits match it. In the fixed tree, with 9 primary
    // bits, a 7-bit code fills 4 of 512 slots.
    if (codeLength <= primaryBits) {
        for (uint32_t index = reversedCode; index < primarySize; index += 1u << codeLength)
            table_[index] = entry;
        return;
    }
    // A longer code lives in the subtable of its low bits; a slot that held
    // a shorter code keeps it in every subtable slot this code leaves alone.
    uint64_t& link = table_[reversedCode & (primarySize - 1)];
    const uint32_t subtableSize = 1u << (lookupBits_ - primaryBits);
    if (!(link & kSubtable)) {
        std::fill_n(table_.begin() + nextSubtable, subtableSize, link);
        // The link keeps the subtable's offset where a meaning keeps its value, so Value reads it
        // back below.
        link = static_cast<uint64_t>(nextSubtable) << 16 | kSubtable;
        nextSubtable += subtableSize;
    }
    uint64_t* subtable = table_.data() + Value(link);
    // The subtable is indexed by the bits above the primary ones. With 8 primary and 10 lookup
    // bits, a 9-bit code fills 2 of its subtable's 4 slots.
    for (uint32_t index = reversedCode >> primaryBits; index < subtableSize; index += 1u << (codeLength - primaryBits))
        subtable[index] = entry;
}

// The caller masks the index to LookupBitLength bits. The result is the entry's packed word, with
// the symbol and the code length.
uint32_t TAbDfDecodeHuffmanTree::Decode(uint32_t index) const {
    ORVIK_ASSERT((index >> lookupBits_) == 0,
                 u"TAbDfDecodeHuffmanTree.Decode: trying to decode too many bits, use LookupBitLength property");
    return Packed(View().Lookup(index));
}

const TAbDfDecodeHuffmanTree StaticLitLenTree = MakeStaticLitLenTree();
const TAbDfDecodeHuffmanTree StaticDistTree = MakeStaticDistTree();

}  // namespace orvik
