// One legacy method over fuzz input: the first bytes give the expected size
// and, for imploding, the dictionary and tree count.
#pragma once

#include "decompress/UnzipHelper.h"
#include "fuzz/FuzzSupport.h"

namespace orvik::fuzz {

inline void DecodeLegacy(TCompressionMethod method, const uint8_t* data, size_t size) {
    const uint32_t uncompressedSize = TakeValue(data, size, 3);
    const uint32_t flags = TakeValue(data, size, 1);
    TMemoryStream input;
    Fill(input, data, size);
    TCountingSink sink;
    TAbUnzipHelper helper(&input, nullptr, &sink);
    helper.Method = method;
    helper.DictionarySize = (flags & 1) ? 2 : 1;
    helper.TreeCount = (flags & 2) ? 3 : 2;
    helper.CompressedSize = static_cast<int64_t>(size);
    helper.UncompressedSize = uncompressedSize;
    Guarded([&] { helper.DecodeAll(); });
}

}  // namespace orvik::fuzz
