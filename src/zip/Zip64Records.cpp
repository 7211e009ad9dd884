#include "zip/Zip64Records.h"

#include "archive/AbExcept.h"
#include "platform/LittleEndian.h"
#include "zip/ZipFormat.h"

#include <optional>

namespace orvik {

namespace {

// The installer carries this reader: one place raises, and the records are
// decoded from bytes read at once.
[[noreturn]] void RaiseInvalid() { throw EAbZipInvalid(); }

// Little-endian values from a byte block, in order; a value the block does
// not hold whole is damage.
class TFieldReader {
public:
    TFieldReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Has(size_t count) const { return size_ - at_ >= count; }
    uint64_t Take(size_t width) {
        if (!Has(width))
            RaiseInvalid();
        const uint64_t value = ReadLittleEndian(bytes_ + at_, static_cast<int>(width));
        at_ += width;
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
        RaiseInvalid();
    return value;
}

// The Zip64 block, if any. A sub-field running past the end ends the walk:
// some writers pad the extra field.
std::optional<TFieldReader> FindZip64Block(const std::vector<uint8_t>& extra) {
    TFieldReader fields(extra.data(), extra.size());
    while (fields.Has(4)) {
        const uint64_t id = fields.Take(2);
        const uint64_t length = fields.Take(2);
        if (!fields.Has(length))
            break;
        TFieldReader block = fields.Split(length);
        if (id == kZip64ExtraFieldId)
            return block;
    }
    return std::nullopt;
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
            *field = InRange(block->Take(8));
    if (fields.diskNumberStart && *fields.diskNumberStart == kZip64Marker16) {
        const uint64_t disk = block->Take(4);
        if (disk > kZip64Marker16)
            RaiseInvalid();
        *fields.diskNumberStart = static_cast<uint16_t>(disk);
    }
}

bool TAbZip64EndLocator::ReadFromStream(TStream& stream) {
    uint8_t bytes[kZip64EndLocatorSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    TFieldReader fields(bytes, sizeof bytes);
    const bool found = fields.Take(4) == kZip64EndLocatorSignature;
    RecordDisk = static_cast<uint32_t>(fields.Take(4));
    RecordOffset = fields.Take(8);
    TotalDisks = static_cast<uint32_t>(fields.Take(4));
    return found;
}

void TAbZip64EndRecord::ReadFromStream(TStream& stream) {
    uint8_t bytes[kZip64EndRecordSize];
    stream.ReadBuffer(bytes, sizeof bytes);
    TFieldReader fields(bytes, sizeof bytes);
    const bool found = fields.Take(4) == kZip64EndRecordSignature;
    // The record's size counts from behind its own field.
    if (!found || fields.Take(8) < kZip64EndRecordSize - 12)
        RaiseInvalid();
    fields.Take(4);  // versions made by and needed
    DiskNumber = static_cast<uint32_t>(fields.Take(4));
    StartDiskNumber = static_cast<uint32_t>(fields.Take(4));
    EntriesOnDisk = InRange(fields.Take(8));
    TotalEntries = InRange(fields.Take(8));
    DirectorySize = InRange(fields.Take(8));
    DirectoryOffset = InRange(fields.Take(8));
}

}  // namespace orvik
