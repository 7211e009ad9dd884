// The zip archive's construction, extraction hooks and the requests for
// other disks and images of a spanned set.
#include "zip/AbZipArchive.h"

#include "platform/CountingSink.h"
#include "platform/FileSystem.h"
#include "zip/EntryData.h"

namespace orvik {

namespace {

std::unique_ptr<TStream> OpenArchiveFile(const std::u16string& fileName, uint16_t mode) {
    // A threshold of 0 leaves writes unlimited, and the media type follows the drive the file name
    // is on.
    const TAbMediaType mediaType = IsRemovableDrive(fileName) ? TAbMediaType::mtRemoveable : TAbMediaType::mtLocal;
    return std::make_unique<TAbSpanStream>(fileName, 0, mediaType, mode);
}

}  // namespace

TAbZipArchive::TAbZipArchive(const std::u16string& fileName, uint16_t mode)
    : TAbArchive(fileName, OpenArchiveFile(fileName, mode)) {
    // Routes the span stream's image requests and progress reports to this archive.
    AttachSpanStream(static_cast<TAbSpanStream*>(DataStream));
    InitZip();
    OpenMode = mode;
}

// A stream supplied by the caller gets no span hooks here, so it never asks this archive for other
// images.
TAbZipArchive::TAbZipArchive(TStream* stream, const std::u16string& archiveName) : TAbArchive(stream, archiveName) {
    InitZip();
}

TAbZipArchive::~TAbZipArchive() = default;

void TAbZipArchive::InitZip() {
    PasswordRetries = 3;
    SetSplitSize(0);
    CurrentDisk = 0xFFFF;
}

void TAbZipArchive::AttachSpanStream(TAbSpanStream* stream) {
    // The handlers capture this, so the stream must not call them after the archive is gone.
    stream->OnRequestImage = [this](TAbSpanStream&, int32_t imageNumber, bool& cancel, std::u16string& imageName) {
        RequestVolume(imageNumber, imageName, cancel);
    };
    stream->OnArchiveProgress = [this](uint8_t percent, bool& abort) { NotifySaveProgress(percent, abort); };
}

void TAbZipArchive::UnpackItemAt(int index, const std::u16string& outputName) {
    TAbZipItem* item = ZipItemAt(index);
    // A set ExtractHelper replaces the built-in extraction entirely.
    if (ExtractHelper)
        ExtractHelper(*this, item, outputName);
    else
        ExtractEntryToFile(*this, item, outputName);
}

void TAbZipArchive::UnpackItemToStreamAt(int index, TStream* stream) {
    TAbZipItem* item = ZipItemAt(index);
    if (ExtractToStreamHelper)
        ExtractToStreamHelper(*this, item, stream);
    else
        DecodeEntry(*this, item, stream);
}

void TAbZipArchive::VerifyItemAt(int index) {
    TAbZipItem* item = ZipItemAt(index);
    if (TestHelper)
        return TestHelper(*this, item);
    // Decodes into a counting sink, which discards the data. Folders have nothing to decode.
    TCountingSink sink;
    if (!item->IsFolder)
        DecodeEntry(*this, item, &sink);
}

bool TAbZipArchive::RequestLastDisk() {
    // With no handler, abort starts true and the request fails. A handler clears abort to go on.
    bool abort = !OnRequestLastDisk;
    if (OnRequestLastDisk)
        OnRequestLastDisk(*this, abort);
    return !abort;
}

bool TAbZipArchive::RequestNthDisk(uint16_t diskNumber) {
    bool abort = !OnRequestNthDisk;
    if (OnRequestNthDisk)
        OnRequestNthDisk(*this, diskNumber, abort);
    return !abort;
}

void TAbZipArchive::RequestVolume(int32_t imageNumber, std::u16string& imageName, bool& abort) {
    // Only the first available source applies: a removable drive, then the volume handler, then
    // generated names, then the image handler. On the removable path the span stream has already
    // added one to the number, and with AutoGen abort stays as it was given.
    if (DriveIsRemovable) {
        abort = !RequestNthDisk(static_cast<uint16_t>(imageNumber));
    } else if (OnVolumeRequest) {
        OnVolumeRequest(*this, imageNumber, abort, imageName);
    } else if (AutoGen) {
        imageName = ImageNameOfDisk(static_cast<uint16_t>(imageNumber));
    } else {
        abort = !OnRequestImage;
        if (OnRequestImage)
            OnRequestImage(*this, imageNumber, abort);
    }
}

std::u16string TAbZipArchive::ImageNameOfDisk(uint16_t diskNumber) {
    // The last disk's name comes from lastPartName_ whenever one is set.
    if (diskNumber == Footer.DiskNumber && !lastPartName_.empty())
        return lastPartName_;
    std::u16string name = ArchivePath;
    NextVolumeName(name, diskNumber);
    // Info-ZIP names the parts of "SET.ZIP" "SET.z01", ...: on a file system
    // that tells case apart, the extension's letter may be in either.
    const size_t letter = name.size() - 3;
    if (FileExists(name) || name[letter - 1] != u'.')
        return name;
    std::u16string other = name;
    // Example: if set.z01 is missing, set.Z01 is tried, and the flipped name is returned only if
    // it exists.
    other[letter] = other[letter] >= u'a' && other[letter] <= u'z'   ? other[letter] - 32
                    : other[letter] >= u'A' && other[letter] <= u'Z' ? other[letter] + 32
                                                                     : other[letter];
    return FileExists(other) ? other : name;
}

TAbMediaType TAbZipArchive::ArchiveMediaType() const {
    return DriveIsRemovable ? TAbMediaType::mtRemoveable : TAbMediaType::mtLocal;
}

std::unique_ptr<TAbSpanStream> TAbZipArchive::OpenImage(const std::u16string& name, TAbMediaType mediaType,
                                                        uint16_t diskNumber) {
    // The image opens for reading. SetImageNumbers makes the footer's disk number the last image
    // the stream will move to.
    auto stream = std::make_unique<TAbSpanStream>(name, GetSplitSize(), mediaType, fmOpenRead);
    AttachSpanStream(stream.get());
    stream->SetImageNumbers(diskNumber, Footer.DiskNumber);
    return stream;
}

void TAbZipArchive::ReplaceStream(std::unique_ptr<TAbSpanStream> stream) { ReplaceDataStream(std::move(stream)); }

void TAbZipArchive::OpenDiskImage(uint16_t diskNumber) {
    // A disk past the footer's last disk makes the archive invalid.
    if (diskNumber > Footer.DiskNumber)
        throw EAbZipInvalid();
    std::u16string name = ArchivePath;
    if (DriveIsRemovable) {
        // Removable disks are asked for by number plus one, the same shift MoveToImage applies,
        // and they keep ArchivePath as their name.
        if (!RequestNthDisk(static_cast<uint16_t>(diskNumber + 1)))
            throw EAbUserAbort();
    } else if (OnVolumeRequest) {
        bool abort = false;
        OnVolumeRequest(*this, diskNumber, abort, name);
        if (abort)
            throw EAbUserAbort();
    } else {
        name = ImageNameOfDisk(diskNumber);
        // Only generated names are checked for existence here. A name from a handler is left to
        // the file open in OpenImage.
        if (!FileExists(name))
            throw EAbFileNotFound();
    }
    // The old data stream is closed before the new image opens, the same order MoveToImage keeps.
    // CurrentDisk changes only once the open has succeeded.
    CloseDataStream();
    ReplaceStream(OpenImage(name, ArchiveMediaType(), diskNumber));
    CurrentDisk = diskNumber;
}

}  // namespace orvik
