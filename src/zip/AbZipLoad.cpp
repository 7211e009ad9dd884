// The zip archive's load: find the end record (also of a spanned or split
// set), then read one zip item per central directory header.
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
    CurrentDisk = Footer.DiskNumber;
    if (Footer.DiskNumber != 0)
        MultiVolume = true;
    if (MultiVolume && !DriveIsRemovable)
        AutoGen = true;
    if (Footer.StartDiskNumber != Footer.DiskNumber)
        OpenDiskImage(Footer.StartDiskNumber);
    ReadCentralDirectory(endRecordPosition);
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
    const bool spanned = marker == Ab_ZipSpannedSetSignature || marker == Ab_ZipPossiblySpannedSignature;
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
            ReplaceStream(OpenImage(ArchivePath, TAbMediaType::mtRemoveable));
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
            throw EAbFileNotFound();
        if (OpenLastPartByName(name))
            return;
    }
    throw EAbFileNotFound();
}

bool TAbZipArchive::OpenLastPartByName(const std::u16string& name) {
    ReplaceStream(OpenImage(name, ArchiveMediaType()));
    return FindEndRecord(*DataStream) >= 0;
}

void TAbZipArchive::ReadCentralDirectory(int64_t endRecordPosition) {
    // In a single file the directory stands in front of its end record; an
    // offset behind it can only be damage, not an empty archive.
    if (!MultiVolume && Footer.DirectoryOffset > endRecordPosition)
        throw EAbZipInvalid();
    DataStream->Seek(Footer.DirectoryOffset, TSeekOrigin::soBeginning);
    uint32_t entriesRead = 0;
    int64_t smallestOffset = std::numeric_limits<int64_t>::max();
    while (DataStream->Position() < endRecordPosition || CurrentDisk != Footer.DiskNumber) {
        if (MultiVolume && ((CurrentDisk < Footer.DiskNumber && entriesRead == Footer.EntriesOnDisk) ||
                            DataStream->Position() == DataStream->Size()))
            OpenDiskImage(static_cast<uint16_t>(CurrentDisk + 1));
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
        StubSize = static_cast<uint32_t>(smallestOffset);
}

// Percent of the entries the end record announces, carried in 8 bits (a
// directory longer than announced passes 100). An end record announcing no
// entries gives no fraction: every header read then counts as 100.
uint8_t TAbZipArchive::LoadPercent(uint32_t entriesRead) const {
    const uint32_t total = Footer.TotalEntries;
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
