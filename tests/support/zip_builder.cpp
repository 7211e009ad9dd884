/*
 * Assembles ZIP archives byte by byte for tests. Each Add appends the entry's local header and
 * data to the buffer and keeps its central header aside. Build then appends those central headers
 * and an end record, which is either computed by EndRecord or supplied by the test, so any field
 * can be made to lie. Every optional length overrides the real one when set. BuildZip64 puts a
 * ZIP64 end record and its locator before the classic end record.
 */
#include "tests/support/zip_builder.h"

#include "tests/support/crc32.h"

namespace orvik::test {

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes the value little-endian, the byte order of ZIP fields.
void Append16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Append32(Bytes& out, uint32_t value) {
    Append16(out, static_cast<uint16_t>(value));
    Append16(out, static_cast<uint16_t>(value >> 16));
}

namespace {

uint16_t LengthOf(const std::optional<uint16_t>& stored, size_t real) {
    // A set override is written as is, even when it disagrees with the bytes that follow;
    // otherwise the real size is truncated to 16 bits.
    return stored.value_or(static_cast<uint16_t>(real));
}

void AppendText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

void AppendLocalHeader(Bytes& out, const LocalHeaderFields& f) {
    Append32(out, f.signature);
    Append16(out, f.versionNeeded);
    Append16(out, f.flags);
    Append16(out, f.method);
    Append16(out, f.time);
    Append16(out, f.date);
    Append32(out, f.crc);
    Append32(out, f.compressedSize);
    Append32(out, f.uncompressedSize);
    Append16(out, LengthOf(f.nameLength, f.name.size()));
    Append16(out, LengthOf(f.extraLength, f.extra.size()));
    AppendText(out, f.name);
    out.insert(out.end(), f.extra.begin(), f.extra.end());
}

void AppendCentralHeader(Bytes& out, const CentralHeaderFields& f) {
    Append32(out, f.signature);
    Append16(out, f.versionMadeBy);
    Append16(out, f.versionNeeded);
    Append16(out, f.flags);
    Append16(out, f.method);
    Append16(out, f.time);
    Append16(out, f.date);
    Append32(out, f.crc);
    Append32(out, f.compressedSize);
    Append32(out, f.uncompressedSize);
    Append16(out, LengthOf(f.nameLength, f.name.size()));
    Append16(out, LengthOf(f.extraLength, f.extra.size()));
    Append16(out, LengthOf(f.commentLength, f.comment.size()));
    Append16(out, f.diskNumberStart);
    Append16(out, f.internalAttributes);
    Append32(out, f.externalAttributes);
    Append32(out, f.localHeaderOffset);
    AppendText(out, f.name);
    out.insert(out.end(), f.extra.begin(), f.extra.end());
    AppendText(out, f.comment);
}

void AppendEndRecord(Bytes& out, const EndRecordFields& f) {
    Append32(out, f.signature);
    Append16(out, f.diskNumber);
    Append16(out, f.startDiskNumber);
    Append16(out, f.entriesOnDisk);
    Append16(out, f.totalEntries);
    Append32(out, f.directorySize);
    Append32(out, f.directoryOffset);
    Append16(out, LengthOf(f.commentLength, f.comment.size()));
    AppendText(out, f.comment);
}

// The prefix sits before the first entry, so every entry offset and the directory offset include
// its length.
ZipBuilder::ZipBuilder(Bytes prefix) : bytes_(std::move(prefix)) {}

namespace {

// The fields both headers of an entry share.
template <typename Header>
Header SharedFields(const EntrySpec& e, uint32_t crc, uint32_t packed, uint32_t unpacked) {
    Header header;
    header.versionNeeded = e.versionNeeded;
    header.flags = e.flags;
    header.method = e.method;
    header.time = e.time;
    header.date = e.date;
    header.crc = crc;
    header.compressedSize = packed;
    header.uncompressedSize = unpacked;
    header.name = e.name;
    return header;
}

}  // namespace

// Header ID 1, then 8 bytes per value plus 4 for a disk number; three values and no disk give a
// size of 24 and a block of 28 bytes.
Bytes Zip64ExtraField(const std::vector<uint64_t>& values, std::optional<uint32_t> disk) {
    Bytes block;
    Append16(block, 1);
    Append16(block, static_cast<uint16_t>(values.size() * 8 + (disk ? 4 : 0)));
    for (uint64_t value : values) {
        Append32(block, static_cast<uint32_t>(value));
        Append32(block, static_cast<uint32_t>(value >> 32));
    }
    if (disk)
        Append32(block, *disk);
    return block;
}

ZipBuilder& ZipBuilder::Add(const EntrySpec& e) {
    // Unless the spec supplies a CRC, it is computed over `data` as given, i.e. the stored bytes.
    const uint32_t crc = e.crc.value_or(Crc32Of(e.data));
    const auto packed = static_cast<uint32_t>(e.data.size());
    // Without an explicit uncompressed size, both sizes equal the length of data.
    const uint32_t unpacked = e.uncompressedSize.value_or(packed);
    // The buffer length before this local header is appended, which is where the header starts;
    // the cast wraps above 4 GiB.
    const uint32_t offset = static_cast<uint32_t>(bytes_.size());
    const uint32_t all = 0xFFFFFFFF;
    // For ZIP64, the 32-bit sizes and the offset become 0xFFFFFFFF, and the real values move into
    // the ZIP64 extra block.
    auto central = SharedFields<CentralHeaderFields>(e, crc, e.zip64 ? all : packed, e.zip64 ? all : unpacked);
    central.versionMadeBy = e.versionMadeBy;
    central.externalAttributes = e.externalAttributes;
    central.localHeaderOffset = e.zip64 ? all : offset;
    // The central block lists uncompressed size, compressed size, then offset, the order the ZIP64
    // format requires; the local block leaves out the offset.
    central.extra = e.zip64 ? Zip64ExtraField({unpacked, packed, offset}) : Bytes{};
    // Extras from the spec follow the ZIP64 block.
    central.extra.insert(central.extra.end(), e.centralExtra.begin(), e.centralExtra.end());
    central.comment = e.comment;
    auto local = SharedFields<LocalHeaderFields>(e, crc, e.zip64 ? all : packed, e.zip64 ? all : unpacked);
    local.extra = e.zip64 ? Zip64ExtraField({unpacked, packed}) : Bytes{};
    local.extra.insert(local.extra.end(), e.localExtra.begin(), e.localExtra.end());
    AppendLocalHeader(bytes_, local);
    bytes_.insert(bytes_.end(), e.data.begin(), e.data.end());
    // Only the central header is kept until Build; its offset was fixed above, before later
    // entries grow the buffer.
    central_.push_back(std::move(central));
    return *this;
}

ZipBuilder& ZipBuilder::AddStored(const std::string& name, const std::string& content) {
    EntrySpec entry;
    entry.name = name;
    entry.data = ToBytes(content);
    return Add(entry);
}

// Lays out the central headers only to measure them. The directory is placed right after the last
// entry's data, where Build writes it, and the entry counts are truncated to 16 bits.
EndRecordFields ZipBuilder::EndRecord(const std::string& archiveComment) const {
    Bytes directory;
    for (const auto& header : central_)
        AppendCentralHeader(directory, header);
    EndRecordFields end;
    end.entriesOnDisk = end.totalEntries = static_cast<uint16_t>(central_.size());
    end.directorySize = static_cast<uint32_t>(directory.size());
    end.directoryOffset = static_cast<uint32_t>(bytes_.size());
    end.comment = archiveComment;
    return end;
}

Bytes ZipBuilder::Build(const std::string& archiveComment) const { return Build(EndRecord(archiveComment)); }

// A hand-made end record is written unchanged, so its counts and offsets may contradict the
// directory.
Bytes ZipBuilder::Build(const EndRecordFields& endRecord) const {
    Bytes out = bytes_;
    for (const auto& header : central_)
        AppendCentralHeader(out, header);
    AppendEndRecord(out, endRecord);
    return out;
}

Zip64EndFields ZipBuilder::Zip64End() const {
    // Takes the directory size and offset from the classic end record, but keeps the entry counts
    // at full width.
    const EndRecordFields classic = EndRecord();
    Zip64EndFields zip64;
    zip64.entriesOnDisk = zip64.totalEntries = central_.size();
    zip64.directorySize = classic.directorySize;
    zip64.directoryOffset = classic.directoryOffset;
    return zip64;
}

EndRecordFields ZipBuilder::Zip64EndRecord() {
    EndRecordFields end;
    // Setting every classic field to its maximum sends a reader to the ZIP64 end record.
    end.entriesOnDisk = end.totalEntries = 0xFFFF;
    end.directorySize = end.directoryOffset = 0xFFFFFFFF;
    return end;
}

void AppendZip64End(Bytes& out, const Zip64EndFields& z) {
    // The record's own offset is taken before writing; the locator points to it unless the test
    // overrides recordOffset.
    const uint64_t recordAt = out.size();
    const auto append64 = [&out](uint64_t value) {
        Append32(out, static_cast<uint32_t>(value));
        Append32(out, static_cast<uint32_t>(value >> 32));
    };
    Append32(out, z.signature);
    append64(z.recordSize);
    // Version made by and version needed to extract, both 45.
    Append16(out, 45);
    Append16(out, 45);
    Append32(out, z.diskNumber);
    Append32(out, z.startDiskNumber);
    for (uint64_t value : {z.entriesOnDisk, z.totalEntries, z.directorySize, z.directoryOffset})
        append64(value);
    // The locator signature; the locator follows directly after the ZIP64 record.
    Append32(out, 0x07064B50);
    Append32(out, z.recordDisk);
    append64(z.recordOffset.value_or(recordAt));
    Append32(out, z.totalDisks);
}

// The ZIP64 record goes right after the central directory, followed by its locator and then the
// classic end record.
Bytes ZipBuilder::BuildZip64(const Zip64EndFields& zip64, const EndRecordFields& endRecord) const {
    Bytes out = bytes_;
    for (const auto& header : central_)
        AppendCentralHeader(out, header);
    AppendZip64End(out, zip64);
    AppendEndRecord(out, endRecord);
    return out;
}

}  // namespace orvik::test
