// A Shannon-Fano tree of imploded data, read from its compact description
// and decoded with one table lookup per symbol.
#pragma once

#include "decompress/LegacyInput.h"

#include <cstdint>
#include <vector>

namespace orvik {

class TAbShannonFanoTree {
public:
    // Reads the description of a tree of `codeCount` values (256 or 64).
    TAbShannonFanoTree(TAbLegacyInput& input, int codeCount);

    uint32_t Decode(TAbLegacyInput& input) const {
        const uint32_t entry = table_[input.PeekBits(lookupBits_)];
        input.DropBits(static_cast<int>(entry >> 16));
        return entry & 0xFFFF;
    }

private:
    struct TCode {
        uint16_t value;
        uint8_t bitLength;
        uint16_t code;
    };

    static std::vector<TCode> ReadLengths(TAbLegacyInput& input, int codeCount);
    static void AssignCodes(std::vector<TCode>& codes);
    void BuildTable(const std::vector<TCode>& codes);

    int lookupBits_ = 0;
    // Indexed by the next lookupBits_ bits: value, and code length above bit 16.
    std::vector<uint32_t> table_;
};

}  // namespace orvik
