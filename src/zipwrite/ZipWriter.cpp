#include "zipwrite/ZipWriter.h"

#include "platform/Text.h"
#include "zip/ZipFormat.h"
#include "zipwrite/ZipWriteError.h"

namespace orvik {

namespace {

// Made by an MS-DOS host, so the attributes below are DOS bits.
constexpr uint16_t kVersion = kZipHostMsDos << 8 | kZipVersionDeflate;
constexpr uint16_t kVersionZip64 = kZipHostMsDos << 8 | kZipVersionZip64;
constexpr uint32_t kDosArchiveAttribute = 0x20;
// All ones announce a Zip64 value, so the classic fields hold one less.
constexpr uint64_t kLargest32 = 0xFFFFFFFEu;
constexpr uint64_t kMostClassicEntries = 0xFFFEu;
constexpr uint64_t kLongestName = 0xFFFFu;

// A 32-bit field's value: the value itself, or all ones when it goes to the
// Zip64 block.
uint32_t Field32(uint64_t value) { return value > kLargest32 ? kZip64Marker32 : uint32_t(value); }

// The central header's Zip64 block: the values that do not fit, in order.
std::vector<uint64_t> CentralZip64Values(const TZipWrittenEntry& e) {
    std::vector<uint64_t> values;
    for (uint64_t value : {e.unpackedSize, e.packedSize, e.localHeaderOffset})
        if (value > kLargest32)
            values.push_back(value);
    return values;
}

std::vector<uint64_t> LocalZip64Values(const TZipWrittenEntry& e) {
    return e.zip64Local ? std::vector<uint64_t>{e.unpackedSize, e.packedSize} : std::vector<uint64_t>{};
}

uint16_t VersionOf(const TZipWrittenEntry& e) {
    return e.zip64Local || !CentralZip64Values(e).empty() ? kVersionZip64 : kVersion;
}

uint16_t ExtraLengthOf(const std::vector<uint64_t>& zip64) {
    return zip64.empty() ? 0 : uint16_t(4 + 8 * zip64.size());
}

// Whether the source, from its position to its end, could encode to more
// than a classic size: raw deflate adds a few bytes per 16 KiB stored block
// at worst, far less than the eighth allowed here.
bool MayNeedZip64Sizes(TStream& source, TZipWriteMethod method) {
    const auto size = uint64_t(source.Size() - source.Position());
    const uint64_t bound = method == TZipWriteMethod::zmStored ? size : size + size / 8 + 1024;
    return bound > kLargest32;
}

// Little-endian record under construction.
class TRecord {
public:
    TRecord& U16(uint32_t v) { return Bytes({uint8_t(v), uint8_t(v >> 8)}); }
    TRecord& U32(uint32_t v) { return Bytes({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    TRecord& U64(uint64_t v) { return U32(uint32_t(v)).U32(uint32_t(v >> 32)); }
    // From the flags to the name length: the same in the local and the central header.
    TRecord& Entry(const TZipWrittenEntry& e, uint32_t packed, uint32_t unpacked) {
        return U16(0)
            .U16(uint16_t(e.method))
            .U32(e.dosDateTime)
            .U32(e.crc)
            .U32(packed)
            .U32(unpacked)
            .U16(uint32_t(e.name.size()));
    }
    TRecord& Text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    // The extended-information extra field, when there are values for it.
    TRecord& Zip64Block(const std::vector<uint64_t>& values) {
        if (values.empty())
            return *this;
        U16(kZip64ExtraFieldId).U16(uint32_t(8 * values.size()));
        for (uint64_t value : values)
            U64(value);
        return *this;
    }
    void WriteTo(TStream& stream) const { stream.WriteBuffer(bytes_.data(), int32_t(bytes_.size())); }

private:
    TRecord& Bytes(std::initializer_list<uint8_t> b) {
        bytes_.insert(bytes_.end(), b);
        return *this;
    }
    std::vector<uint8_t> bytes_;
};

}  // namespace

void TZipWriter::AddEntry(const std::string& name, TStream& source, uint32_t dosDateTime, TZipWriteMethod method) {
    if (name.empty() || name.size() > kLongestName)
        throw EZipWriteError(u"An entry name must have 1 to 65535 bytes");
    int64_t headerAt = target_.Position();
    TZipWrittenEntry entry{name, method, dosDateTime, 0, 0, 0, uint64_t(headerAt), MayNeedZip64Sizes(source, method)};
    WriteLocalHeader(entry);
    TEncodedData data = EncodeEntryData(source, target_, method);
    entry.crc = data.crc;
    entry.unpackedSize = data.unpackedSize;
    entry.packedSize = data.packedSize;
    if (!entry.zip64Local && (data.unpackedSize > kLargest32 || data.packedSize > kLargest32))
        throw EZipWriteError(Format(u"\"%s\" grew to %s bytes while it was packed",
                                    {FromUtf8(name), IntToStr(int64_t(data.unpackedSize))}));
    int64_t end = target_.Position();
    target_.SetPosition(headerAt);
    WriteLocalHeader(entry);
    target_.SetPosition(end);
    entries_.push_back(std::move(entry));
}

void TZipWriter::Finish() {
    int64_t directoryAt = target_.Position();
    for (const TZipWrittenEntry& entry : entries_)
        WriteCentralHeader(entry);
    WriteEndRecords(uint64_t(directoryAt), uint64_t(target_.Position() - directoryAt));
}

// The records keep one line per group of fields.
// clang-format off
void TZipWriter::WriteLocalHeader(const TZipWrittenEntry& e) {
    const std::vector<uint64_t> zip64 = LocalZip64Values(e);
    const uint32_t packed = e.zip64Local ? kZip64Marker32 : uint32_t(e.packedSize);
    const uint32_t unpacked = e.zip64Local ? kZip64Marker32 : uint32_t(e.unpackedSize);
    TRecord()
        .U32(kZipLocalHeaderSignature).U16(VersionOf(e))
        .Entry(e, packed, unpacked).U16(ExtraLengthOf(zip64))
        .Text(e.name).Zip64Block(zip64)
        .WriteTo(target_);
}

void TZipWriter::WriteCentralHeader(const TZipWrittenEntry& e) {
    const std::vector<uint64_t> zip64 = CentralZip64Values(e);
    TRecord()
        .U32(kZipCentralHeaderSignature).U16(VersionOf(e)).U16(VersionOf(e))
        .Entry(e, Field32(e.packedSize), Field32(e.unpackedSize))
        .U16(ExtraLengthOf(zip64)).U16(0)           // extra field and comment lengths
        .U16(0).U16(0).U32(kDosArchiveAttribute)  // disk, internal and external attributes
        .U32(Field32(e.localHeaderOffset)).Text(e.name).Zip64Block(zip64)
        .WriteTo(target_);
}

// The Zip64 end record and its locator only when a count, size or offset
// does not fit the end record, which then holds all ones for it.
void TZipWriter::WriteEndRecords(uint64_t directoryOffset, uint64_t directorySize) {
    const uint64_t count = entries_.size();
    if (count > kMostClassicEntries || directoryOffset > kLargest32 || directorySize > kLargest32) {
        const auto recordAt = uint64_t(target_.Position());
        TRecord()
            .U32(kZip64EndRecordSignature).U64(kZip64EndRecordSize - 12).U16(kVersionZip64).U16(kVersionZip64)
            .U32(0).U32(0).U64(count).U64(count)  // disks, entries on this disk and in all
            .U64(directorySize).U64(directoryOffset)
            .U32(kZip64EndLocatorSignature).U32(0).U64(recordAt).U32(1)
            .WriteTo(target_);
    }
    const uint16_t count16 = count > kMostClassicEntries ? kZip64Marker16 : uint16_t(count);
    TRecord()
        .U32(kZipEndRecordSignature).U16(0).U16(0).U16(count16).U16(count16)
        .U32(Field32(directorySize)).U32(Field32(directoryOffset)).U16(0)
        .WriteTo(target_);
}
// clang-format on

}  // namespace orvik
