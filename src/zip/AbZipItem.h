// A zip entry as an archive item: every value lives in its central
// directory header record.
#pragma once

#include "archive/AbArchiveItem.h"
#include "zip/AbZipRecords.h"

#include <cstdint>
#include <string>

namespace orvik {

// Each getter and setter reads or writes header_ directly. The base item keeps its own copy only
// of the unpacked size, which SetUnpackedSize updates, so a value set through the other setters
// lives only in the header.
class TAbZipItem : public TAbArchiveItem {
public:
    // Reads one central directory header from the stream's position and
    // decodes the name (EAbZipInvalid for a wrong signature).
    void ReadFromStream(TStream& stream);

    // Both sizes are the values after ReadFromStream has let a Zip64 extra block replace the
    // 32-bit stored ones.
    int64_t GetPackedSize() const override { return static_cast<int64_t>(header_.CompressedSize); }
    uint32_t GetCrc() const override { return header_.CRC32; }
    uint32_t GetHostAttributes() const override { return header_.ExternalFileAttributes; }
    bool GetIsEncrypted() const override { return header_.IsEncrypted(); }
    uint16_t GetDosDate() const override { return header_.LastModFileDate; }
    uint16_t GetDosTime() const override { return header_.LastModFileTime; }
    int64_t GetUnpackedSize() const override { return static_cast<int64_t>(header_.UncompressedSize); }
    void SetPackedSize(int64_t value) override { header_.CompressedSize = static_cast<uint64_t>(value); }
    void SetCrc(uint32_t value) override { header_.CRC32 = value; }
    void SetHostAttributes(uint32_t value) override { header_.ExternalFileAttributes = value; }
    void SetDosDate(uint16_t value) override { header_.LastModFileDate = value; }
    void SetDosTime(uint16_t value) override { header_.LastModFileTime = value; }
    // This is the only setter that also passes the value to TAbArchiveItem, so the base item and
    // header_ keep the same unpacked size.
    void SetUnpackedSize(int64_t value) override;

    // Only the low byte of the stored 16-bit method counts, so a stored 0x0108 gives 8.
    uint8_t CompressionMethod() const { return header_.CompressionMethod(); }
    uint16_t GeneralPurposeBitFlag() const { return header_.GeneralPurposeBitFlag; }
    uint16_t DiskNumberStart() const { return header_.DiskNumberStart; }
    const TAbExtraField& ExtraField() const { return header_.ExtraField; }
    int64_t RelativeOffset() const { return static_cast<int64_t>(header_.RelativeOffset); }
    // These are only meaningful for imploded entries: any other method gives dsNone here and 0
    // trees from the next call.
    TAbZipDictionarySize ImplodeDictionarySize() const { return header_.ImplodeDictionarySize(); }
    uint8_t ShannonFanoTreeCount() const { return header_.ShannonFanoTreeCount(); }
    uint16_t VersionMadeBy() const { return header_.VersionMadeBy; }
    uint16_t VersionNeededToExtract() const { return header_.VersionNeededToExtract; }
    // These are the name bytes as stored. The decoded name comes from DecodeName, which
    // ReadFromStream runs after reading the header.
    const std::string& RawFileName() const { return header_.FileName; }
    const TAbZipDirectoryFileHeader& Header() const { return header_; }
    // The mutable header lets a caller change fields directly. Only SetUnpackedSize keeps the base
    // item in step, so a size changed this way leaves the base item's copy as it was.
    TAbZipDirectoryFileHeader& Header() { return header_; }

private:
    // Sets storedName_ from header_.FileName, using the UTF-8 flag and the host byte of
    // VersionMadeBy. It must run after the header is read.
    void DecodeName();

    TAbZipDirectoryFileHeader header_;
};

}  // namespace orvik
