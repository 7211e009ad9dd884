// Writes a classic (32-bit, non-Zip64) ZIP archive into a stream: local
// headers with their data, then the central directory and the end record.
// Every offset recorded is a position in the target stream, so an archive
// written behind bytes already in the stream (an executable stub) is
// readable by a reader that seeks to the offsets as they stand.
#pragma once

#include "zipwrite/EntryEncoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

struct TZipWrittenEntry {
    std::string name;  // stored name bytes
    TZipWriteMethod method;
    uint32_t dosDateTime;
    uint32_t crc;
    uint32_t packedSize;
    uint32_t unpackedSize;
    uint32_t localHeaderOffset;
};

class TZipWriter {
public:
    // The target must be seekable: each local header is completed after its
    // data has been written.
    explicit TZipWriter(TStream& target) : target_(target) {}

    // Appends one entry whose data is `source` from its position to its end.
    // Raises EZipWriteError when a size or offset does not fit the format.
    void AddEntry(const std::string& name, TStream& source, uint32_t dosDateTime, TZipWriteMethod method);
    // Writes the central directory and the end record (no comment).
    void Finish();

    const std::vector<TZipWrittenEntry>& Entries() const { return entries_; }

private:
    void WriteLocalHeader(const TZipWrittenEntry& entry);
    void WriteCentralHeader(const TZipWrittenEntry& entry);
    void WriteEndRecord(uint32_t directoryOffset, uint32_t directorySize);

    TStream& target_;
    std::vector<TZipWrittenEntry> entries_;
};

}  // namespace orvik
