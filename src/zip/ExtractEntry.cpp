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

#include <algorithm>
#include <memory>
#include <string_view>

namespace orvik {

namespace {

// Version 4.5 brings the Zip64 records, the last feature this reader knows.
constexpr uint8_t kHighestVersionNeeded = kZipVersionZip64;

constexpr uint32_t kUnixFileType = 0170000;
constexpr uint32_t kUnixLink = 0120000;

// A Unix-made entry keeps its file type and permission bits in the high
// half of its external attributes.
uint32_t UnixModeOf(TAbZipItem* item) {
    return item->VersionMadeBy() >> 8 == kZipHostUnix ? item->GetHostAttributes() >> 16 : 0;
}

bool IsUnixLink(TAbZipItem* item) { return (UnixModeOf(item) & kUnixFileType) == kUnixLink; }

// The permission bits of a Unix-made entry, or 0. A link's bits (0777) are
// never given to a file; set-user-ID, set-group-ID and sticky bits are
// dropped, and the owner can always read (and enter a folder).
uint32_t HostModeOf(TAbZipItem* item) {
    const uint32_t mode = UnixModeOf(item) & 0777;
    if (mode == 0 || IsUnixLink(item))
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

// The modification time the entry records: exact from an extra field, else
// its DOS date-time.
std::optional<int64_t> WriteTimeOf(TAbZipItem* item) {
    if (const std::optional<int64_t> exact = ExactModificationTime(item->ExtraField().Buffer()))
        return exact;
    return DosTimeToFileTime(static_cast<uint32_t>(item->GetDosDate()) << 16 | item->GetDosTime());
}

// Ends without a file when the entry failed its CRC check and the
// item-failure event was told. The entry is decoded into a file beside the
// output and takes the output name only whole, so a failure leaves a file
// already there as it was and no temporary file behind.
void DecodeToFile(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName) {
    const std::unique_ptr<TReplacementFile> file = (archive.UnpackOptions & uoPrivateFolder) != 0
                                                       ? TReplacementFile::CreateInPlace(outputName)
                                                       : TReplacementFile::Create(outputName);
    if (!file)
        throw WriteFailure(u"Cannot write", outputName);
    try {
        if (!DecodeEntry(archive, item, file.get()))
            return;
    } catch (const EWriteError&) {
        throw WriteFailure(u"Cannot write", outputName);
    }
    if (!file->Replace({HostModeOf(item), item->GetHostAttributes(), WriteTimeOf(item)}))
        throw WriteFailure(u"Cannot replace", outputName);
}

#ifndef _WIN32
// The longest link target a file system takes (PATH_MAX less its NUL).
constexpr int64_t kLongestLinkTarget = 4095;

// True when a link holding the target, `depth` folders below the
// extraction folder, leads to a place inside it. Resolved by its text
// against the link's folder: ".." may only lead it, since a name before
// ".." could be a link itself (a -> ".", then b -> "a/.." leaves).
bool TargetStaysInside(const std::string& target, size_t depth) {
    if (target.empty() || target.starts_with('/'))
        return false;
    bool named = false;
    for (size_t start = 0; start <= target.size();) {
        const size_t end = std::min(target.find('/', start), target.size());
        const std::string_view part = std::string_view(target).substr(start, end - start);
        start = end + 1;
        if (part == "..") {
            if (named || depth == 0)
                return false;
            --depth;
        } else if (!part.empty() && part != ".") {
            named = true;
        }
    }
    return true;
}

// Folders between the archive's root folder and the output name.
size_t DepthBelowRoot(TAbZipArchive& archive, const std::u16string& outputName) {
    const std::u16string root = AddFolderSeparator(archive.RootFolder());
    if (!outputName.starts_with(root))
        return 0;
    return static_cast<size_t>(
        std::count(outputName.begin() + static_cast<ptrdiff_t>(root.size()), outputName.end(), u'\\'));
}

// The link is made only when its target stays inside the extraction folder
// (and the entry passed its CRC check); it gets no time or mode.
void MakeLink(TAbZipArchive& archive, TAbZipItem* item, const std::u16string& outputName) {
    if (item->GetUnpackedSize() > kLongestLinkTarget)
        throw EAbException(u"Cannot extract file - the link target is too long");
    TMemoryStream data;
    if (!DecodeEntry(archive, item, &data))
        return;
    const std::string target(data.Data().begin(), data.Data().end());
    if (target.find('\0') != std::string::npos || !TargetStaysInside(target, DepthBelowRoot(archive, outputName)))
        throw EAbException(u"Cannot extract file - the link target \"" + FromUtf8(target) +
                           u"\" leaves the extraction folder");
    if (!MakeSymbolicLink(target, outputName))
        throw WriteFailure(u"Cannot make the link", outputName);
    archive.MadeLinks = true;
}
#endif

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
#ifndef _WIN32
        if (IsUnixLink(item) && !item->IsFolder) {
            MakeLink(archive, item, outputName);
            return;
        }
#endif
        if (!item->IsFolder) {
            DecodeToFile(archive, item, outputName);
            return;
        }
    } catch (const EAbUserAbort&) {
        archive.State = TAbArchiveState::stUnusable;
        throw;
    }
    // Time first: a read-only attribute would make setting it fail.
    if (const std::optional<int64_t> time = WriteTimeOf(item))
        SetLastWriteFileTime(outputName, *time);
    SetFileAttributeBits(outputName, item->GetHostAttributes());
    if (const uint32_t mode = HostModeOf(item))
        SetHostMode(outputName, WithUmask(mode));
}

}  // namespace orvik
