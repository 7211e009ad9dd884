// Runs the legacy decoder over bytes held in memory.
#pragma once

#include "decompress/UnzipHelper.h"
#include "tests/support/deflate_writer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik::test {

struct TLegacyEntry {
    TCompressionMethod Method = TCompressionMethod::Shrunk;
    std::string Data;
    int64_t UncompressedSize = 0;
    uint8_t DictionarySize = 0;
    uint8_t TreeCount = 0;
};

struct TLegacyResult {
    std::string Output;
    uint32_t Crc = 0;
    std::vector<uint8_t> Percentages;  // as the progress event saw them
};

// Decodes the entry (the compressed size is the size of Data).
TLegacyResult DecodeLegacy(const TLegacyEntry& entry, TAbZDecoder* decoder = nullptr);

// Reducing with the factor 1 to 4.
TCompressionMethod ReducedWithFactor(int factor);

}  // namespace orvik::test
