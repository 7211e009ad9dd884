// Writes ZIP records into bytes for hand-made test archives: every field can
// be set, lengths can be overridden to lie, and an archive can be placed
// behind a prefix (an executable stub) with absolute offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik::test {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);

struct LocalHeaderFields {
    uint32_t signature = 0x04034B50;
    uint16_t versionNeeded = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    std::string name;
    Bytes extra;
    // Stored lengths when they must differ from the real ones.
    std::optional<uint16_t> nameLength, extraLength;
};

struct CentralHeaderFields {
    uint32_t signature = 0x02014B50;
    uint16_t versionMadeBy = 20;  // host in the high byte (0 = MS-DOS)
    uint16_t versionNeeded = 20;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;
    std::string name;
    Bytes extra;
    std::string comment;
    std::optional<uint16_t> nameLength, extraLength, commentLength;
};

struct EndRecordFields {
    uint32_t signature = 0x06054B50;
    uint16_t diskNumber = 0;
    uint16_t startDiskNumber = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t totalEntries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    std::string comment;
    std::optional<uint16_t> commentLength;
};

// The Zip64 end record with its locator behind it.
struct Zip64EndFields {
    uint32_t signature = 0x06064B50;
    uint64_t recordSize = 44;  // counted from behind this field
    uint32_t diskNumber = 0;
    uint32_t startDiskNumber = 0;
    uint64_t entriesOnDisk = 0;
    uint64_t totalEntries = 0;
    uint64_t directorySize = 0;
    uint64_t directoryOffset = 0;
    // The locator: the record's disk, its offset (default: where it is
    // written) and the number of disks.
    uint32_t recordDisk = 0;
    std::optional<uint64_t> recordOffset;
    uint32_t totalDisks = 1;
};

// A Zip64 extended-information extra field (ID 1) holding the values, then
// the disk number when one is given.
Bytes Zip64ExtraField(const std::vector<uint64_t>& values, std::optional<uint32_t> disk = {});

void AppendLocalHeader(Bytes& out, const LocalHeaderFields& fields);
// The Zip64 end record and its locator; the record's offset defaults to
// the size of `out` before it.
void AppendZip64End(Bytes& out, const Zip64EndFields& fields);
void AppendCentralHeader(Bytes& out, const CentralHeaderFields& fields);
void AppendEndRecord(Bytes& out, const EndRecordFields& fields);
void Append16(Bytes& out, uint16_t value);
void Append32(Bytes& out, uint32_t value);

// One entry of a whole archive: its data is stored as given (already
// compressed or encrypted as `method` and `flags` say).
struct EntrySpec {
    std::string name;
    Bytes data;
    uint16_t method = 0;
    uint16_t flags = 0;
    uint16_t versionMadeBy = 20;
    uint16_t versionNeeded = 20;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t externalAttributes = 0;
    // Defaults: the CRC-32 and size of `data`.
    std::optional<uint32_t> crc;
    std::optional<uint32_t> uncompressedSize;
    Bytes localExtra, centralExtra;
    std::string comment;
    // Sizes (and in the central header the offset) stored as all ones, their
    // values in Zip64 extra fields in front of the extras above.
    bool zip64 = false;
};

// A whole single-file archive: prefix, local headers with data, central
// directory, end record. Offsets count from the first byte of the prefix.
class ZipBuilder {
public:
    explicit ZipBuilder(Bytes prefix = {});
    ZipBuilder& Add(const EntrySpec& entry);
    // Shorthand: a stored entry.
    ZipBuilder& AddStored(const std::string& name, const std::string& content);
    // The end record's fields may be adjusted before it is written.
    Bytes Build(const std::string& archiveComment = "") const;
    Bytes Build(const EndRecordFields& endRecord) const;
    // The end record the archive would get (offsets and counts filled in).
    EndRecordFields EndRecord(const std::string& archiveComment = "") const;
    // With the Zip64 end record and its locator in front of the end record;
    // Zip64End() is the record the archive would get, and the end record
    // then stores its counts, size and offset as all ones by default.
    Bytes BuildZip64(const Zip64EndFields& zip64, const EndRecordFields& endRecord) const;
    Bytes BuildZip64() const { return BuildZip64(Zip64End(), Zip64EndRecord()); }
    Zip64EndFields Zip64End() const;
    static EndRecordFields Zip64EndRecord();
    const std::vector<CentralHeaderFields>& CentralHeaders() const { return central_; }

private:
    Bytes bytes_;
    std::vector<CentralHeaderFields> central_;
};

}  // namespace orvik::test
