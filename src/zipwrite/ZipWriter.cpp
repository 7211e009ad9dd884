#include "zipwrite/ZipWriter.h"

#include "platform/Text.h"
#include "zip/ZipFormat.h"
#include "zipwrite/ZipWriteError.h"

namespace orvik {

namespace {

// Made by an MS-DOS host, so the attributes below are DOS bits.
constexpr uint16_t kVersion = kZipHostMsDos << 8 | kZipVersionDeflate;
constexpr uint32_t kDosArchiveAttribute = 0x20;
// 0xFFFFFFFF and 0xFFFF announce Zip64 fields, which this writer never writes.
constexpr uint64_t kLargest32 = 0xFFFFFFFEu;
constexpr uint64_t kMostEntries = 0xFFFEu;
constexpr uint64_t kLongestName = 0xFFFFu;

// Little-endian record under construction.
class TRecord {
public:
    TRecord& U16(uint32_t v) { return Bytes({uint8_t(v), uint8_t(v >> 8)}); }
    TRecord& U32(uint32_t v) { return Bytes({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
    // From the flags to the name length: the same in the local and the central header.
    TRecord& Entry(const TZipWrittenEntry& e) {
        return U16(0)
            .U16(uint16_t(e.method))
            .U32(e.dosDateTime)
            .U32(e.crc)
            .U32(e.packedSize)
            .U32(e.unpackedSize)
            .U16(uint32_t(e.name.size()));
    }
    TRecord& Text(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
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

uint32_t Checked32(uint64_t value, const char16_t* what, const std::string& name) {
    if (value > kLargest32)
        throw EZipWriteError(Format(u"%s of \"%s\" is %s bytes; the ZIP format holds at most 4294967294",
                                    {what, FromUtf8(name), IntToStr(int64_t(value))}));
    return uint32_t(value);
}

}  // namespace

void TZipWriter::AddEntry(const std::string& name, TStream& source, uint32_t dosDateTime, TZipWriteMethod method) {
    if (name.empty() || name.size() > kLongestName)
        throw EZipWriteError(u"An entry name must have 1 to 65535 bytes");
    if (entries_.size() >= kMostEntries)
        throw EZipWriteError(u"Too many entries for the ZIP format (at most 65534)");
    int64_t headerAt = target_.Position();
    TZipWrittenEntry entry{name, method, dosDateTime, 0, 0, 0, Checked32(uint64_t(headerAt), u"The offset", name)};
    WriteLocalHeader(entry);
    TEncodedData data = EncodeEntryData(source, target_, method);
    entry.crc = data.crc;
    entry.unpackedSize = Checked32(data.unpackedSize, u"The size", name);
    entry.packedSize = Checked32(data.packedSize, u"The compressed size", name);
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
    const std::string archive = "the archive";
    uint32_t offset = Checked32(uint64_t(directoryAt), u"The central directory offset", archive);
    uint32_t size = Checked32(uint64_t(target_.Position() - directoryAt), u"The central directory size", archive);
    WriteEndRecord(offset, size);
}

void TZipWriter::WriteLocalHeader(const TZipWrittenEntry& e) {
    TRecord().U32(kZipLocalHeaderSignature).U16(kVersion).Entry(e).U16(0).Text(e.name).WriteTo(target_);
}

// The records keep one line per group of fields.
// clang-format off
void TZipWriter::WriteCentralHeader(const TZipWrittenEntry& e) {
    TRecord()
        .U32(kZipCentralHeaderSignature).U16(kVersion).U16(kVersion)
        .Entry(e).U16(0).U16(0)                   // extra field and comment lengths
        .U16(0).U16(0).U32(kDosArchiveAttribute)  // disk, internal and external attributes
        .U32(e.localHeaderOffset).Text(e.name)
        .WriteTo(target_);
}

void TZipWriter::WriteEndRecord(uint32_t directoryOffset, uint32_t directorySize) {
    uint32_t count = uint32_t(entries_.size());
    TRecord()
        .U32(kZipEndRecordSignature).U16(0).U16(0).U16(count).U16(count)
        .U32(directorySize).U32(directoryOffset).U16(0)
        .WriteTo(target_);
}
// clang-format on

}  // namespace orvik
