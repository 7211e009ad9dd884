// The extraction of one entry: method dispatch, CRC check, and the output
// file decoded beside its name.
#include "zip/EntryData.h"

#include "archive/AbExcept.h"
#include "archive/AbUtils.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"
#include "platform/Text.h"
#include "zip/AbSizeLimitedStream.h"
#include "zip/AbSpanSt.h"
#include "zip/EntryTimes.h"

#include <memory>

namespace orvik {

namespace {

// Version 4.5 brings the Zip64 records, the last feature this reader knows.
constexpr uint8_t kHighestVersionNeeded = kZipVersionZip64;

// The permission bits a Unix-made entry keeps in the high half of its
// external attributes, or 0. Set-user-ID, set-group-ID and sticky bits are
// dropped, and the owner can always read (and enter a folder).
uint32_t HostModeOf(TAbZipItem* item) {
    const uint32_t mode = (item->GetHostAttributes() >> 16) & 0777;
    if (item->VersionMadeBy() >> 8 != kZipHostUnix || mode == 0)
        return 0;
    return mode | (item->IsFolder ? 0500u : 0400u);
}

// Multi-volume sets: reads from the image of the entry's disk, opened again
// unless the stream stands on it (a stream that failed to move has none).
void MoveToEntryDisk(TAbZipArchive& archive, TAbZipItem* item) {
    auto* span = dynamic_cast<TAbSpanStream*>(archive.DataStream);
    if (archive.DataStream && !span)
        throw EAbZipBadSpanStream();
    const uint16_t disk = item->DiskNumberStart();
    if (!span || !span->HasImage() || span->SpanNumber() != disk) {
        archive.OpenDiskImage(disk);
        span = static_cast<TAbSpanStream*>(archive.DataStream);
    }
    // The entry's data may run on into the next parts.
    span->SetPassThrough(false);
    archive.CurrentDisk = disk;
}

// The value an encrypted entry's header is checked against: with a data
// descriptor the CRC is not known when the header is written, so the
// local header's time stands in for it.
uint32_t CheckWordOf(const TAbZipLocalFileHeader& local, TAbZipItem* item) {
    if (local.GeneralPurposeBitFlag & kZipFlagDataDescriptor)
        return static_cast<uint32_t>(local.LastModFileTime) << 16;
    return item->GetCrc();
}

// An unknown method is refused before any password is asked for.
uint32_t DecodeData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint8_t zipMethod, uint32_t checkWord) {
    const std::optional<TCompressionMethod> method = DecoderMethodOf(zipMethod);
    if (!method)
        throw EAbZipInvalidMethod();
    switch (*method) {
    case TCompressionMethod::Stored: return CopyStoredData(archive, item, output, checkWord);
    case TCompressionMethod::Deflated:
    case TCompressionMethod::Deflate64: return InflateEntryData(archive, item, output, *method, checkWord);
    default: return DecodeLegacyData(archive, item, output, *method, checkWord);
    }
}

// "<what> <host path>: <the OS's reason>", for a write that failed.
EAbException WriteFailure(const std::u16string& what, const std::u16string& path) {
    const uint32_t error = LastOSError();
    const std::u16string reason = error != 0 ? u": " + SysErrorMessage(error) : u"";
    return EAbException(what + u" " + FromUtf8(ToHostPath(path)) + reason);
}

// False when the entry failed its CRC check and the item-failure event was
// told. The entry is decoded into a file beside the output and takes the
// output name only whole, so a failure leaves a file already there as it
// was and no temporary file behind.
bool DecodeToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName) {
    const std::unique_ptr<TReplacementFile> file = TReplacementFile::Create(outputName);
    if (!file)
        throw WriteFailure(u"Cannot write", outputName);
    try {
        if (!DecodeEntry(archive, item, file.get()))
            return false;
    } catch (const EWriteError&) {
        throw WriteFailure(u"Cannot write", outputName);
    }
    if (!file->Replace(HostModeOf(item)))
        throw WriteFailure(u"Cannot replace", outputName);
    return true;
}

}  // namespace

bool DecodeEntry(TAbZipArchive& archive, TAbZipItem* item, TStream* output) {
    TAbZipLocalFileHeader local;
    if (!output)
        throw EAbBadStream();
    if ((item->VersionNeededToExtract() & 0xFF) > kHighestVersionNeeded)
        throw EAbZipVersion();
    if (archive.MultiVolume)
        MoveToEntryDisk(archive, item);
    archive.DataStream->Seek(item->RelativeOffset(), TSeekOrigin::soBeginning);
    local.ReadFromStream(*archive.DataStream);
    archive.OpenedSpans.Claim(item, archive.MultiVolume ? item->DiskNumberStart() : 0, item->RelativeOffset(),
                              archive.DataStream->Position() + item->GetPackedSize());
    const uint32_t checkWord = CheckWordOf(local, item);
    TAbSizeLimitedStream limited(output, item->GetUnpackedSize());
    const uint32_t crc = DecodeData(archive, item, &limited, local.CompressionMethod(), checkWord);
    if (crc == checkWord || crc == item->GetCrc())
        return true;
    if (!archive.OnItemFailure)
        throw EAbZipBadCRC();
    archive.OnItemFailure(archive, item, TAbItemOperation::ioExtract, TAbFailureKind::fkArchiveError, AbZipBadCRC);
    return false;
}

void ExtractEntryToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName) {
    try {
        if (!item->IsFolder && !DecodeToFile(archive, item, outputName))
            return;
    } catch (const EAbUserAbort&) {
        archive.State = TAbArchiveState::stUnusable;
        throw;
    }
    // Time first: a read-only attribute would make setting it fail.
    if (const auto exact = ExactModificationTime(item->ExtraField().Buffer()))
        SetLastWriteFileTime(outputName, *exact);
    else
        SetFileDosStamp(outputName, static_cast<uint32_t>(item->GetDosDate()) << 16 | item->GetDosTime());
    SetFileAttributeBits(outputName, item->GetHostAttributes());
    if (const uint32_t mode = HostModeOf(item))
        SetHostMode(outputName, WithUmask(mode));
}

}  // namespace orvik
