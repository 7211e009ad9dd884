// The Zip64 records: the extended-information extra field, which holds the
// 64-bit values of header fields stored as all ones, and the Zip64 end of
// central directory record with the locator that stands in front of the
// classic end record.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <vector>

namespace orvik {

// Larger sizes and offsets (beyond 2^56 bytes, 64 PiB) are damage, not
// data: refusing them keeps sums and percentages of them within 64 bits.
constexpr uint64_t kZip64LargestValue = (uint64_t(1) << 56) - 1;

// The header fields a Zip64 block stands in for; a field without a place
// (the offset and disk of a local header) is absent from the block.
struct TZip64HeaderFields {
    uint64_t& uncompressedSize;
    uint64_t& compressedSize;
    uint64_t* relativeOffset = nullptr;
    uint16_t* diskNumberStart = nullptr;
};

// Replaces each field stored as all ones by its value from the extra
// field's Zip64 block, in the block's order; without a block the fields
// stay as stored. EAbZipInvalid when the block lacks a value it must hold
// or a value is out of range.
void ApplyZip64ExtraField(const std::vector<uint8_t>& extra, TZip64HeaderFields fields);

class TAbZip64EndLocator {
public:
    // Reads the whole locator; false when its signature is not there.
    bool ReadFromStream(TStream& stream);

    uint32_t RecordDisk = 0;
    uint64_t RecordOffset = 0;
    uint32_t TotalDisks = 0;
};

class TAbZip64EndRecord {
public:
    // Reads the fixed part; EAbZipInvalid for a wrong signature, a size
    // too small for the fixed part or counts and offsets out of range.
    void ReadFromStream(TStream& stream);

    uint32_t DiskNumber = 0;
    uint32_t StartDiskNumber = 0;
    uint64_t EntriesOnDisk = 0;
    uint64_t TotalEntries = 0;
    uint64_t DirectorySize = 0;
    uint64_t DirectoryOffset = 0;
};

}  // namespace orvik
