// The zip archive's load: find the end record (also of a spanned or split
// set) and the Zip64 end record it may lead to, then read one zip item per
// central directory header.
#include "zip/AbZipArchive.h"

#include "platform/FileSystem.h"
#include "zip/AbFindEndRecord.h"

#include <limits>

namespace orvik {

void TAbZipArchive::ReadDirectory() {
    AutoGen = false;
    if (!LocateEndRecord())
        return;
    const int64_t endRecordPosition = DataStream->Position();
    Footer.ReadFromStream(*DataStream);
    const int64_t directoryEnd = ReadZip64EndRecord(endRecordPosition);
    CurrentDisk = Footer.DiskNumber;
    if (auto* span = dynamic_cast<TAbSpanStream*>(DataStream)) {
        // The file with the end record is the set's last disk, whatever its name.
        lastPartName_ = span->ImageName();
        span->SetImageNumbers(Footer.DiskNumber, Footer.DiskNumber);
    }
    if (Footer.DiskNumber != 0)
        MultiVolume = true;
    if (MultiVolume && !DriveIsRemovable)
        AutoGen = true;
    if (Footer.StartDiskNumber != Footer.DiskNumber)
        OpenDirectoryPart(Footer.StartDiskNumber);
    ReadCentralDirectory(directoryEnd);
}

// A locator in front of the end record leads to the Zip64 end record, on
// the same disk in front of the locator; its values replace the end
// record's, whatever those hold, and the central directory ends where it
// starts. Without a locator the end record stands alone.
int64_t TAbZipArchive::ReadZip64EndRecord(int64_t endRecordPosition) {
    const int64_t locatorPosition = endRecordPosition - kZip64EndLocatorSize;
    if (locatorPosition < 0)
        return endRecordPosition;
    DataStream->Seek(locatorPosition, TSeekOrigin::soBeginning);
    TAbZip64EndLocator locator;
    if (!locator.ReadFromStream(*DataStream))
        return endRecordPosition;
    const int64_t lastRecordStart = locatorPosition - kZip64EndRecordSize;
    if (locator.RecordDisk != Footer.DiskNumber || lastRecordStart < 0 ||
        locator.RecordOffset > static_cast<uint64_t>(lastRecordStart))
        throw EAbZipInvalid();
    DataStream->Seek(static_cast<int64_t>(locator.RecordOffset), TSeekOrigin::soBeginning);
    TAbZip64EndRecord record;
    record.ReadFromStream(*DataStream);
    Footer.Apply(record);
    return static_cast<int64_t>(locator.RecordOffset);
}

void TAbZipArchive::OpenDirectoryPart(uint16_t diskNumber) {
    OpenDiskImage(diskNumber);
    // A header never reaches into the next part: reads and seeks stay here.
    static_cast<TAbSpanStream*>(DataStream)->SetPassThrough(true);
}

bool TAbZipArchive::LocateEndRecord() {
    if (DataStream->Size() == 0)
        return false;
    DataStream->Seek(0, TSeekOrigin::soBeginning);
    uint32_t marker = 0;
    DataStream->Read(&marker, sizeof marker);
    IsExecutable = (marker & 0xFFFF) == 0x5A4D;  // "MZ"
    if (dynamic_cast<TAbSpanStream*>(DataStream) != nullptr)
        DriveIsRemovable = IsRemovableDrive(ArchivePath);
    const bool spanned = marker == kZipSpannedSetSignature || marker == kZipPossiblySpannedSignature;
    if (!spanned) {
        if (FindEndRecord(*DataStream) < 0)
            throw EAbZipInvalid();
        return true;
    }
    // The end record of a set stands on its last disk or part.
    if (DriveIsRemovable || FindEndRecord(*DataStream) < 0) {
        OpenLastPart();
        MultiVolume = true;
    }
    return true;
}

void TAbZipArchive::OpenLastPart() {
    if (DriveIsRemovable) {
        for (;;) {
            CloseDataStream();
            ReplaceStream(OpenImage(ArchivePath, TAbMediaType::mtRemoveable, CurrentDisk));
            if (FindEndRecord(*DataStream) >= 0)
                return;
            if (!RequestLastDisk())
                throw EAbUserAbort();
        }
    }
    if (OnVolumeRequest) {
        for (;;) {
            bool abort = false;
            std::u16string name = ArchivePath;
            OnVolumeRequest(*this, -1, abort, name);
            if (abort)
                throw EAbUserAbort();
            if (OpenLastPartByName(name))
                return;
        }
    }
    AutoGen = true;
    for (uint16_t part = 1; part <= 99; ++part) {
        const std::u16string name = ImageNameOfDisk(part);
        if (!FileExists(name))
            return OpenLastNamedPart();
        if (OpenLastPartByName(name))
            return;
    }
    OpenLastNamedPart();
}

void TAbZipArchive::OpenLastNamedPart() {
    const size_t dot = ArchivePath.find_last_of(u".\\:");
    const bool hasExtension = dot != std::u16string::npos && ArchivePath[dot] == u'.';
    const std::u16string stem = ArchivePath.substr(0, hasExtension ? dot : ArchivePath.size());
    for (const char16_t* extension : {u".zip", u".ZIP"}) {
        if (FileExists(stem + extension) && OpenLastPartByName(stem + extension))
            return;
    }
    throw EAbFileNotFound();
}

bool TAbZipArchive::OpenLastPartByName(const std::u16string& name) {
    CloseDataStream();
    ReplaceStream(OpenImage(name, ArchiveMediaType(), CurrentDisk));
    return FindEndRecord(*DataStream) >= 0;
}

void TAbZipArchive::ReadCentralDirectory(int64_t directoryEnd) {
    // The directory starts inside its part, in front of its end when that
    // part holds it; an offset behind can only be damage.
    const bool onLastPart = CurrentDisk == Footer.DiskNumber;
    if (Footer.DirectoryOffset > static_cast<uint64_t>(onLastPart ? directoryEnd : DataStream->Size()))
        throw EAbZipInvalid();
    DataStream->Seek(static_cast<int64_t>(Footer.DirectoryOffset), TSeekOrigin::soBeginning);
    uint64_t entriesRead = 0;
    int64_t smallestOffset = std::numeric_limits<int64_t>::max();
    while (CurrentDisk != Footer.DiskNumber || DataStream->Position() < directoryEnd) {
        // The headers of a part end with the part.
        if (CurrentDisk != Footer.DiskNumber && DataStream->Position() == DataStream->Size()) {
            OpenDirectoryPart(static_cast<uint16_t>(CurrentDisk + 1));
            continue;
        }
        auto item = std::make_unique<TAbZipItem>();
        item->ReadFromStream(*DataStream);
        if (IsExecutable && item->RelativeOffset() < smallestOffset)
            smallestOffset = item->RelativeOffset();
        Items.Append(item.release());
        Items.ItemAt(Items.Count() - 1)->PendingChange = TAbItemChange::icUnchanged;
        ++entriesRead;
        ReportLoadProgress(LoadPercent(entriesRead));
    }
    ReportLoadProgress(100);
    if (IsExecutable)
        StubSize = smallestOffset;
}

// Percent of the entries the end record announces, carried in 8 bits (a
// directory longer than announced passes 100). An end record announcing no
// entries gives no fraction: every header read then counts as 100.
uint8_t TAbZipArchive::LoadPercent(uint64_t entriesRead) const {
    const uint64_t total = Footer.TotalEntries;
    return static_cast<uint8_t>(total == 0 ? 100 : entriesRead * 100 / total);
}

void TAbZipArchive::ReportLoadProgress(uint8_t percent) {
    bool abort = false;
    NotifyOverallProgress(percent, abort);
    if (abort) {
        State = TAbArchiveState::stUnusable;
        throw EAbUserAbort();
    }
}

}  // namespace orvik
