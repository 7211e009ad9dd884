// Moves one file's bytes into an archive, stored or deflated, and measures
// what the headers must record about them.
#pragma once

#include "platform/Stream.h"
#include "zip/ZipFormat.h"

#include <cstdint>

namespace orvik {

enum class TZipWriteMethod : uint16_t { zmStored = kZipMethodStored, zmDeflated = kZipMethodDeflated };

struct TEncodedData {
    uint32_t crc = 0;
    uint64_t unpackedSize = 0;
    uint64_t packedSize = 0;
};

// Reads `source` from its current position to its end and writes the
// encoded bytes to `target` at its current position.
TEncodedData EncodeEntryData(TStream& source, TStream& target, TZipWriteMethod method);

}  // namespace orvik
