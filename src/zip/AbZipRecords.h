// The ZIP records: each reads itself from a stream and checks its signature.
// Sizes, offsets and counts are held 64 bits wide: a header's Zip64 block and
// the Zip64 end record (Zip64Records.h) replace the values stored as all ones.
#pragma once

#include "platform/Stream.h"
#include "zip/Zip64Records.h"
#include "zip/ZipFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

// The implode dictionary of an entry (ordinals as the legacy decoder takes them).
enum class TAbZipDictionarySize : uint8_t { dsNone = 0, ds4K = 1, ds8K = 2 };

// An extra field kept as stored; only the Zip64 block is interpreted.
class TAbExtraField {
public:
    virtual ~TAbExtraField() = default;
    // Exactly `length` bytes (EReadError when the stream ends first).
    void ReadFromStream(TStream& stream, uint16_t length);
    void Assign(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& Buffer() const { return buffer_; }

protected:
    virtual void Changed() {}

private:
    std::vector<uint8_t> buffer_;
};

// Fields shared by the local and the central header.
class TAbZipFileHeader {
public:
    bool HasValidSignature() const { return Signature == ValidSignature; }
    // Low byte of the stored method.
    uint8_t CompressionMethod() const { return static_cast<uint8_t>(StoredMethod & 0xFF); }
    bool IsEncrypted() const { return (GeneralPurposeBitFlag & kZipFlagEncrypted) != 0; }
    TAbZipDictionarySize ImplodeDictionarySize() const;
    uint8_t ShannonFanoTreeCount() const;

    uint32_t ValidSignature;
    uint32_t Signature = 0;
    uint16_t VersionNeededToExtract = 0;
    uint16_t GeneralPurposeBitFlag = 0;
    uint16_t StoredMethod = 0;
    uint16_t LastModFileTime = 0;
    uint16_t LastModFileDate = 0;
    uint32_t CRC32 = 0;
    uint64_t CompressedSize = 0;
    uint64_t UncompressedSize = 0;
    // Stored bytes, unchanged (system ANSI code page text).
    std::string FileName;
    TAbExtraField ExtraField;

protected:
    explicit TAbZipFileHeader(uint32_t validSignature) : ValidSignature(validSignature) {}
    // Version needed to extract up to the uncompressed size, in stored order.
    void ReadSharedFields(TStream& stream);
    // Raises EAbZipInvalid when the signature read is not the expected one.
    void CheckSignature() const;
};

class TAbZipLocalFileHeader : public TAbZipFileHeader {
public:
    TAbZipLocalFileHeader() : TAbZipFileHeader(kZipLocalHeaderSignature) {}
    // Reads the whole record, then checks the signature (EAbZipInvalid).
    void ReadFromStream(TStream& stream);
};

class TAbZipDirectoryFileHeader : public TAbZipFileHeader {
public:
    TAbZipDirectoryFileHeader() : TAbZipFileHeader(kZipCentralHeaderSignature) {}
    // Reads the whole record, then checks the signature (EAbZipInvalid).
    void ReadFromStream(TStream& stream);

    uint16_t VersionMadeBy = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalFileAttributes = 0;
    uint32_t ExternalFileAttributes = 0;
    uint64_t RelativeOffset = 0;
    std::string FileComment;
};

// The end of central directory record.
class TAbZipDirectoryFileFooter {
public:
    bool HasValidSignature() const { return Signature == ValidSignature; }
    // Reads the whole record, then checks the signature (EAbZipInvalid).
    void ReadFromStream(TStream& stream);
    // Takes the Zip64 end record's disks, counts, size and offset;
    // EAbZipInvalid for a disk number beyond 16 bits.
    void Apply(const TAbZip64EndRecord& record);

    const uint32_t ValidSignature = kZipEndRecordSignature;
    uint32_t Signature = 0;
    uint16_t DiskNumber = 0;
    uint16_t StartDiskNumber = 0;
    uint64_t EntriesOnDisk = 0;
    uint64_t TotalEntries = 0;
    uint64_t DirectorySize = 0;
    uint64_t DirectoryOffset = 0;
    std::string ZipfileComment;
};

}  // namespace orvik
