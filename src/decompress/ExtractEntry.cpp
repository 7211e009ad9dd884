// The extraction of one entry: method dispatch, CRC check, and the output
// file made from a temporary file.
#include "decompress/AbUnzPrc.h"

#include "archive/AbExcept.h"
#include "archive/AbUtils.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "zip/AbSpanSt.h"
#include "zip/AbTempFileStream.h"

namespace orvik {

namespace {

constexpr uint8_t kHighestVersionNeeded = 21;

// Multi-volume sets: reads from the image of the entry's disk.
void MoveToEntryDisk(TAbZipArchive& archive, TAbZipItem* item) {
    archive.CurrentDisk = item->DiskNumberStart();
    auto* span = dynamic_cast<TAbSpanStream*>(archive.DataStream);
    if (!span)
        throw EAbZipBadSpanStream();
    if (!span->InCharge())
        archive.OpenDiskImage(item->DiskNumberStart());
}

// The value an encrypted entry's header is checked against: with a data
// descriptor the CRC is not known when the header is written, so the
// local header's time stands in for it.
uint32_t CheckWordOf(const TAbZipLocalFileHeader& local, TAbZipItem* item) {
    if (local.GeneralPurposeBitFlag & kZipFlagDataDescriptor)
        return static_cast<uint32_t>(local.LastModFileTime) << 16;
    return item->GetCrc();
}

uint32_t DecodeData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint8_t method, uint32_t checkWord) {
    switch (method) {
        case kZipMethodStored:
            return CopyStoredData(archive, item, output, checkWord);
        case kZipMethodDeflated:
        case kZipMethodDeflate64:
            return InflateEntryData(archive, item, output, checkWord);
        default:
            return DecodeLegacyData(archive, item, output, checkWord);
    }
}

// Decodes into a fresh temporary file and copies that to the output name.
// The temporary file is removed however this ends.
void DecodeToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName) {
    std::u16string tempName;
    try {
        TAbTempFileStream temp(false);
        tempName = temp.TempFileName();
        DecodeEntry(archive, item, &temp);
        temp.Flush();
    } catch (...) {
        if (!tempName.empty())
            DeleteFileAt(tempName);
        throw;
    }
    const bool copied = CopyDiskFile(tempName, outputName, false);
    DeleteFileAt(tempName);
    if (!copied || !FileExists(outputName))
        throw EAbException(Format(u"Error Moving File %s to %s", {tempName, outputName}));
}

void RemoveOutput(const std::u16string& outputName) {
    if (FileExists(outputName))
        DeleteFileAt(outputName);
}

}  // namespace

void DecodeEntry(TAbZipArchive& archive, TAbZipItem* item, TStream* output) {
    TAbZipLocalFileHeader local;
    if (!output)
        throw EAbBadStream();
    if ((item->VersionNeededToExtract() & 0xFF) > kHighestVersionNeeded)
        throw EAbZipVersion();
    if (archive.MultiVolume && item->DiskNumberStart() != archive.CurrentDisk)
        MoveToEntryDisk(archive, item);
    archive.DataStream->Seek(item->RelativeOffset(), TSeekOrigin::soBeginning);
    local.ReadFromStream(*archive.DataStream);
    const uint32_t checkWord = CheckWordOf(local, item);
    const uint32_t crc = DecodeData(archive, item, output, local.CompressionMethod(), checkWord);
    if (crc == checkWord || crc == item->GetCrc())
        return;
    if (!archive.OnItemFailure)
        throw EAbZipBadCRC();
    archive.OnItemFailure(archive, item, TAbItemOperation::ioExtract, TAbFailureKind::fkArchiveError, AbZipBadCRC);
}

void ExtractEntryToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName) {
    try {
        if (!item->IsFolder)
            DecodeToFile(archive, item, outputName);
        // Time first: a read-only attribute would make setting it fail.
        SetFileDosStamp(outputName, static_cast<uint32_t>(item->GetDosDate()) << 16 | item->GetDosTime());
        SetFileAttributeBits(outputName, item->GetHostAttributes());
    } catch (const EAbUserAbort&) {
        archive.State = TAbArchiveState::stUnusable;
        RemoveOutput(outputName);
        throw;
    } catch (...) {
        RemoveOutput(outputName);
        throw;
    }
}

}  // namespace orvik
