#include "decompress/ShannonFanoTree.h"

#include "decompress/DecodeError.h"

#include <algorithm>

namespace orvik {

TAbShannonFanoTree::TAbShannonFanoTree(TAbLegacyInput& input, int codeCount) {
    std::vector<TCode> codes = ReadLengths(input, codeCount);
    AssignCodes(codes);
    BuildTable(codes);
}

// One byte holds the number of following bytes less one; each of those
// gives a run of values: its high nibble the count less one, its low nibble
// the bit length less one.
std::vector<TAbShannonFanoTree::TCode> TAbShannonFanoTree::ReadLengths(TAbLegacyInput& input, int codeCount) {
    std::vector<TCode> codes;
    codes.reserve(codeCount);
    const int runs = static_cast<int>(input.TakeBits(8)) + 1;
    for (int run = 0; run < runs; ++run) {
        const uint32_t packed = input.TakeBits(8);
        const int count = static_cast<int>(packed >> 4) + 1;
        const auto bitLength = static_cast<uint8_t>((packed & 0x0F) + 1);
        if (static_cast<int>(codes.size()) + count > codeCount)
            throw EDecodeError(TDecodeErrorKind::InvalidData,
                               u"Corrupt imploded data: a tree assigns more codes than it has");
        for (int i = 0; i < count; ++i)
            codes.push_back({static_cast<uint16_t>(codes.size()), bitLength, 0});
    }
    return codes;
}

// The published assignment: sorted by bit length (then value), codes count
// up from the last entry, the step growing as the lengths get shorter. The
// code sits in the top bits of 16 and is reversed for least-significant-first
// reading.
void TAbShannonFanoTree::AssignCodes(std::vector<TCode>& codes) {
    std::stable_sort(codes.begin(), codes.end(),
                     [](const TCode& a, const TCode& b) { return a.bitLength < b.bitLength; });
    uint16_t code = 0;
    uint16_t increment = 0;
    uint8_t lastBitLength = 0;
    for (auto entry = codes.rbegin(); entry != codes.rend(); ++entry) {
        code = static_cast<uint16_t>(code + increment);
        if (entry->bitLength != lastBitLength) {
            lastBitLength = entry->bitLength;
            increment = static_cast<uint16_t>(1u << (16 - lastBitLength));
        }
        uint16_t reversed = 0;
        for (int bit = 0; bit < 16; ++bit)
            reversed |= static_cast<uint16_t>(((code >> bit) & 1) << (15 - bit));
        entry->code = reversed;
    }
}

// The table answers what reading bit by bit would: the shortest code that
// matches wins, the first in sorted order among equal lengths; a pattern no
// code matches decodes as 0 after the longest length.
void TAbShannonFanoTree::BuildTable(const std::vector<TCode>& codes) {
    lookupBits_ = codes.back().bitLength;  // never empty: a tree has at least one run
    const uint32_t size = 1u << lookupBits_;
    table_.assign(size, static_cast<uint32_t>(lookupBits_) << 16);
    for (auto entry = codes.rbegin(); entry != codes.rend(); ++entry) {
        const uint32_t step = 1u << entry->bitLength;
        if (entry->code >= step)
            continue;  // bits set above its length: no bit sequence reaches it
        for (uint32_t index = entry->code; index < size; index += step)
            table_[index] = entry->value | (static_cast<uint32_t>(entry->bitLength) << 16);
    }
}

}  // namespace orvik
