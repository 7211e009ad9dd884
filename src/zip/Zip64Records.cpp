#include "zip/Zip64Records.h"

#include "archive/AbExcept.h"
#include "zip/ZipFormat.h"

#include <cstring>
#include <optional>

namespace orvik {

namespace {

// Little-endian values from a byte block, in order; a value the block does
// not hold whole is damage.
class TFieldReader {
public:
    TFieldReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Has(size_t count) const { return size_ - at_ >= count; }
    template <typename Value>
    Value Take() {
        Value value{};
        if (!Has(sizeof value))
            throw EAbZipInvalid();
        std::memcpy(&value, bytes_ + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // The next `count` bytes as a reader of their own, skipped here.
    TFieldReader Split(size_t count) {
        TFieldReader part(bytes_ + at_, count);
        at_ += count;
        return part;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
};

uint64_t InRange(uint64_t value) {
    if (value > kZip64LargestValue)
        throw EAbZipInvalid();
    return value;
}

// The Zip64 block, if any. A sub-field running past the end ends the walk:
// some writers pad the extra field.
std::optional<TFieldReader> FindZip64Block(const std::vector<uint8_t>& extra) {
    TFieldReader fields(extra.data(), extra.size());
    while (fields.Has(4)) {
        const auto id = fields.Take<uint16_t>();
        const auto length = fields.Take<uint16_t>();
        if (!fields.Has(length))
            break;
        TFieldReader block = fields.Split(length);
        if (id == kZip64ExtraFieldId)
            return block;
    }
    return std::nullopt;
}

template <typename Value>
void ReadStoredValue(TStream& stream, Value& value) {
    stream.ReadBuffer(&value, sizeof value);
}

}  // namespace

void ApplyZip64ExtraField(const std::vector<uint8_t>& extra, TZip64HeaderFields fields) {
    const bool needed = fields.uncompressedSize == kZip64Marker32 || fields.compressedSize == kZip64Marker32 ||
                        (fields.relativeOffset && *fields.relativeOffset == kZip64Marker32) ||
                        (fields.diskNumberStart && *fields.diskNumberStart == kZip64Marker16);
    if (!needed)
        return;
    std::optional<TFieldReader> block = FindZip64Block(extra);
    if (!block)
        return;
    for (uint64_t* field : {&fields.uncompressedSize, &fields.compressedSize, fields.relativeOffset})
        if (field && *field == kZip64Marker32)
            *field = InRange(block->Take<uint64_t>());
    if (fields.diskNumberStart && *fields.diskNumberStart == kZip64Marker16) {
        const auto disk = block->Take<uint32_t>();
        if (disk > kZip64Marker16)
            throw EAbZipInvalid();
        *fields.diskNumberStart = static_cast<uint16_t>(disk);
    }
}

bool TAbZip64EndLocator::ReadFromStream(TStream& stream) {
    uint32_t signature = 0;
    ReadStoredValue(stream, signature);
    ReadStoredValue(stream, RecordDisk);
    ReadStoredValue(stream, RecordOffset);
    ReadStoredValue(stream, TotalDisks);
    return signature == kZip64EndLocatorSignature;
}

void TAbZip64EndRecord::ReadFromStream(TStream& stream) {
    uint32_t signature = 0;
    uint64_t recordSize = 0;
    uint16_t versionMadeBy = 0, versionNeeded = 0;
    ReadStoredValue(stream, signature);
    ReadStoredValue(stream, recordSize);
    ReadStoredValue(stream, versionMadeBy);
    ReadStoredValue(stream, versionNeeded);
    ReadStoredValue(stream, DiskNumber);
    ReadStoredValue(stream, StartDiskNumber);
    ReadStoredValue(stream, EntriesOnDisk);
    ReadStoredValue(stream, TotalEntries);
    ReadStoredValue(stream, DirectorySize);
    ReadStoredValue(stream, DirectoryOffset);
    if (signature != kZip64EndRecordSignature || recordSize < kZip64EndRecordSize - 12)
        throw EAbZipInvalid();
    InRange(EntriesOnDisk);
    InRange(TotalEntries);
    InRange(DirectorySize);
    InRange(DirectoryOffset);
}

}  // namespace orvik
