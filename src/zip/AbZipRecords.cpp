/*
 * Reads each ZIP record field by field in stored order, taking whatever bytes arrive, and checks
 * the signature only once the whole record has been read. Sizes and offsets stored 32 bits wide
 * are widened into the 64-bit fields, then the header's Zip64 extra block may replace them. For
 * the end record, Apply lets the Zip64 end record do the same. The extra field is the one strict
 * read: a short stream raises there before any signature check runs.
 */
#include "zip/AbZipRecords.h"

#include "archive/AbExcept.h"

#include <algorithm>
#include <bit>

namespace orvik {

// Fields are read straight into their little-endian integers.
static_assert(std::endian::native == std::endian::little);

namespace {

// The tolerant read: whatever arrives is taken, missing bytes stay as they were.
template <typename Field>
void ReadField(TStream& stream, Field& field) {
    // The count Read returns is ignored. On a short read the bytes that did arrive overwrite the
    // low end of the little-endian field and the rest keep their old value.
    stream.Read(&field, sizeof(Field));
}

// A value stored narrower than the field that holds it.
template <typename Stored, typename Field>
void ReadNarrowField(TStream& stream, Field& field) {
    // The stored value starts from the field's current value, so bytes missing after a short read
    // keep its low bits. The result is then zero-extended: a stored 0xFFFFFFFF stays 0xFFFFFFFF in
    // a 64-bit field, for the Zip64 step to replace.
    Stored stored = static_cast<Stored>(field);
    ReadField(stream, stored);
    field = stored;
}

// `length` stored bytes, or those of them the stream still holds: a length
// running past the end costs no memory for the bytes that are not there.
void ReadBytes(TStream& stream, std::string& bytes, uint16_t length) {
    // The bytes left are clamped at 0 and looked up only for a nonzero length. For example, a
    // length of 300 with 100 bytes left gives a 100-byte string.
    const int64_t left = length == 0 ? 0 : std::max<int64_t>(0, stream.Size() - stream.Position());
    bytes.assign(static_cast<size_t>(std::min<int64_t>(length, left)), '\0');
    // After the read, the string shrinks to what Read returned, and a negative return counts as 0.
    if (!bytes.empty())
        bytes.resize(static_cast<size_t>(std::max(0, stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())))));
}

void RaiseUnlessValid(bool valid) {
    if (!valid)
        throw EAbZipInvalid();
}

}  // namespace

void TAbExtraField::ReadFromStream(TStream& stream, uint16_t length) {
    // The buffer is refilled with exactly `length` bytes, so a length of 0 leaves it empty.
    // ReadBuffer raises on a short stream instead of truncating.
    buffer_.assign(length, 0);
    if (length != 0)
        stream.ReadBuffer(buffer_.data(), length);
}

void TAbExtraField::Assign(const std::vector<uint8_t>& bytes) {
    // Unlike ReadFromStream, Assign runs the Changed hook for subclasses.
    buffer_ = bytes;
    Changed();
}

TAbZipDictionarySize TAbZipFileHeader::ImplodeDictionarySize() const {
    if (CompressionMethod() != kZipMethodImploded)
        return TAbZipDictionarySize::dsNone;
    // The implode flag bit selects the 8K dictionary; without it the dictionary is 4K.
    return (GeneralPurposeBitFlag & kZipFlagImplode8KDictionary) != 0 ? TAbZipDictionarySize::ds8K
                                                                      : TAbZipDictionarySize::ds4K;
}

uint8_t TAbZipFileHeader::ShannonFanoTreeCount() const {
    if (CompressionMethod() != kZipMethodImploded)
        return 0;
    // The literal-tree flag adds a third Shannon-Fano tree to the two that are always used.
    return (GeneralPurposeBitFlag & kZipFlagImplodeLiteralTree) != 0 ? 3 : 2;
}

void TAbZipFileHeader::ReadSharedFields(TStream& stream) {
    ReadField(stream, VersionNeededToExtract);
    ReadField(stream, GeneralPurposeBitFlag);
    ReadField(stream, StoredMethod);
    ReadField(stream, LastModFileTime);
    ReadField(stream, LastModFileDate);
    ReadField(stream, CRC32);
    // Both sizes are stored 32 bits wide in the shared part of the header.
    ReadNarrowField<uint32_t>(stream, CompressedSize);
    ReadNarrowField<uint32_t>(stream, UncompressedSize);
}

void TAbZipFileHeader::CheckSignature() const { RaiseUnlessValid(HasValidSignature()); }

void TAbZipLocalFileHeader::ReadFromStream(TStream& stream) {
    uint16_t nameLength = 0, extraLength = 0;
    ReadField(stream, Signature);
    ReadSharedFields(stream);
    ReadField(stream, nameLength);
    ReadField(stream, extraLength);
    ReadBytes(stream, FileName, nameLength);
    ExtraField.ReadFromStream(stream, extraLength);
    // The signature is checked only after the name and extra field are read, so a bad record is
    // still consumed in full before EAbZipInvalid is raised. The Zip64 values are applied only to
    // a record that passes.
    CheckSignature();
    ApplyZip64ExtraField(ExtraField.Buffer(), {UncompressedSize, CompressedSize});
}

void TAbZipDirectoryFileHeader::ReadFromStream(TStream& stream) {
    uint16_t nameLength = 0, extraLength = 0, commentLength = 0;
    ReadField(stream, Signature);
    ReadField(stream, VersionMadeBy);
    ReadSharedFields(stream);
    ReadField(stream, nameLength);
    ReadField(stream, extraLength);
    ReadField(stream, commentLength);
    ReadField(stream, DiskNumberStart);
    ReadField(stream, InternalFileAttributes);
    ReadField(stream, ExternalFileAttributes);
    ReadNarrowField<uint32_t>(stream, RelativeOffset);
    ReadBytes(stream, FileName, nameLength);
    ExtraField.ReadFromStream(stream, extraLength);
    ReadBytes(stream, FileComment, commentLength);
    CheckSignature();
    // Compared with the local header, the central header also lets the Zip64 block replace the
    // entry's offset and starting disk.
    ApplyZip64ExtraField(ExtraField.Buffer(), {UncompressedSize, CompressedSize, &RelativeOffset, &DiskNumberStart});
}

void TAbZipDirectoryFileFooter::ReadFromStream(TStream& stream) {
    uint16_t commentLength = 0;
    ReadField(stream, Signature);
    ReadField(stream, DiskNumber);
    ReadField(stream, StartDiskNumber);
    // The entry counts are stored 16 bits wide and the size and offset 32 bits wide. The Zip64 end
    // record can replace them later through Apply.
    ReadNarrowField<uint16_t>(stream, EntriesOnDisk);
    ReadNarrowField<uint16_t>(stream, TotalEntries);
    ReadNarrowField<uint32_t>(stream, DirectorySize);
    ReadNarrowField<uint32_t>(stream, DirectoryOffset);
    ReadField(stream, commentLength);
    ReadBytes(stream, ZipfileComment, commentLength);
    RaiseUnlessValid(HasValidSignature());
}

void TAbZipDirectoryFileFooter::Apply(const TAbZip64EndRecord& record) {
    // Both disk numbers are checked before any field is assigned, so a failing record leaves the
    // footer unchanged and the 16-bit casts below cannot cut a value.
    RaiseUnlessValid(record.DiskNumber <= kZip64Marker16 && record.StartDiskNumber <= kZip64Marker16);
    DiskNumber = static_cast<uint16_t>(record.DiskNumber);
    StartDiskNumber = static_cast<uint16_t>(record.StartDiskNumber);
    EntriesOnDisk = record.EntriesOnDisk;
    TotalEntries = record.TotalEntries;
    DirectorySize = record.DirectorySize;
    DirectoryOffset = record.DirectoryOffset;
}

}  // namespace orvik
