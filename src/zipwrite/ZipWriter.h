// Writes a ZIP archive into a stream: local headers with their data, then
// the central directory and the end record. Zip64 records are written only
// where a value does not fit the classic format (an entry or offset beyond
// 4 GiB - 2, more than 65,534 entries); any other archive is classic.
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
    uint64_t packedSize;
    uint64_t unpackedSize;
    uint64_t localHeaderOffset;
    // The local header holds both sizes in a Zip64 block: decided before the
    // data is written, from what the source could encode to.
    bool zip64Local;
};

class TZipWriter {
public:
    // The target must be seekable: each local header is completed after its
    // data has been written.
    explicit TZipWriter(TStream& target) : target_(target) {}

    // Appends one entry whose data is `source` from its position to its end.
    // Raises EZipWriteError for a name the format cannot hold, or when the
    // data outgrew its local header (the source grew while it was read).
    void AddEntry(const std::string& name, TStream& source, uint32_t dosDateTime, TZipWriteMethod method);
    // Writes the central directory and the end record (no comment).
    void Finish();

    const std::vector<TZipWrittenEntry>& Entries() const { return entries_; }

private:
    void WriteLocalHeader(const TZipWrittenEntry& entry);
    void WriteCentralHeader(const TZipWrittenEntry& entry);
    void WriteEndRecords(uint64_t directoryOffset, uint64_t directorySize);

    TStream& target_;
    std::vector<TZipWrittenEntry> entries_;
};

}  // namespace orvik
