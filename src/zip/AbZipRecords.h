// The ZIP records as stored (classic format, 32-bit sizes and offsets): each
// reads itself from a stream and checks its signature.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

constexpr uint32_t Ab_ZipLocalFileHeaderSignature = 0x04034B50;
constexpr uint32_t Ab_ZipCentralDirectorySignature = 0x02014B50;
constexpr uint32_t Ab_ZipEndCentralDirectorySignature = 0x06054B50;
constexpr uint32_t Ab_ZipSpannedSetSignature = 0x08074B50;
constexpr uint32_t Ab_ZipPossiblySpannedSignature = 0x30304B50;

constexpr int32_t kEndRecordSize = 22;

// Compression methods: the low byte of an entry's stored method.
constexpr uint8_t kZipMethodStored = 0;
constexpr uint8_t kZipMethodShrunk = 1;
constexpr uint8_t kZipMethodReducedFactor1 = 2;
constexpr uint8_t kZipMethodReducedFactor2 = 3;
constexpr uint8_t kZipMethodReducedFactor3 = 4;
constexpr uint8_t kZipMethodReducedFactor4 = 5;
constexpr uint8_t kZipMethodImploded = 6;
constexpr uint8_t kZipMethodDeflated = 8;
constexpr uint8_t kZipMethodDeflate64 = 9;

// General-purpose flag bits.
constexpr uint16_t kZipFlagEncrypted = 0x0001;
// Imploding: the 8 KiB dictionary (else 4 KiB), and a literal tree.
constexpr uint16_t kZipFlagImplode8KDictionary = 0x0002;
constexpr uint16_t kZipFlagImplodeLiteralTree = 0x0004;
// CRC and sizes follow the data; the local header holds zeros for them.
constexpr uint16_t kZipFlagDataDescriptor = 0x0008;

// The implode dictionary of an entry (ordinals as the legacy decoder takes them).
enum class TAbZipDictionarySize : uint8_t { dsNone = 0, ds4K = 1, ds8K = 2 };

// An extra field kept as an opaque block; no sub-field is interpreted.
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
    uint32_t CompressedSize = 0;
    uint32_t UncompressedSize = 0;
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
    TAbZipLocalFileHeader() : TAbZipFileHeader(Ab_ZipLocalFileHeaderSignature) {}
    // Reads the whole record, then checks the signature (EAbZipInvalid).
    void ReadFromStream(TStream& stream);
};

class TAbZipDirectoryFileHeader : public TAbZipFileHeader {
public:
    TAbZipDirectoryFileHeader() : TAbZipFileHeader(Ab_ZipCentralDirectorySignature) {}
    // Reads the whole record, then checks the signature (EAbZipInvalid).
    void ReadFromStream(TStream& stream);

    uint16_t VersionMadeBy = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalFileAttributes = 0;
    uint32_t ExternalFileAttributes = 0;
    uint32_t RelativeOffset = 0;
    std::string FileComment;
};

// The end of central directory record.
class TAbZipDirectoryFileFooter {
public:
    bool HasValidSignature() const { return Signature == ValidSignature; }
    // Reads the whole record, then checks the signature (EAbZipInvalid).
    void ReadFromStream(TStream& stream);

    const uint32_t ValidSignature = Ab_ZipEndCentralDirectorySignature;
    uint32_t Signature = 0;
    uint16_t DiskNumber = 0;
    uint16_t StartDiskNumber = 0;
    uint16_t EntriesOnDisk = 0;
    uint16_t TotalEntries = 0;
    uint32_t DirectorySize = 0;
    uint32_t DirectoryOffset = 0;
    std::string ZipfileComment;
};

}  // namespace orvik
