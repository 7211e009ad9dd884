#include "installer/ExtractPayload.h"

#include "archive/AbUtils.h"
#include "installer/UninstallerCopy.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "ui/Application.h"
#include "zip/AbZipArchive.h"
#include "zip/EntryData.h"

#include <algorithm>
#include <memory>

namespace orvik::installer {

namespace {

void MakeCurrentFolder(const std::u16string& folder) {
    if (!SetCurrentDir(folder)) {
        const uint32_t error = LastOSError();
        throw EInOutError(SysErrorMessage(error) + u" (" + folder + u")", static_cast<int32_t>(error));
    }
}

int64_t UnpackedSizeOf(const TAbZipArchive& archive) {
    int64_t total = 0;
    for (int i = 0; i < archive.ItemCount(); ++i)
        total += archive.Items.ItemAt(i)->GetUnpackedSize();
    return total;
}

// Whether a failed entry ran out of room: the OS's error text differs from
// system to system, but a drive that now has less room than the entry needs
// (its part is gone again) is the same everywhere.
void CheckRoomAfterFailure(const TAbArchiveItem& item, const std::u16string& folder, TUnpackReport& report) {
    const int64_t free = FreeBytesAvailable(folder);
    if (report.NoRoom || free < 0 || free >= item.GetUnpackedSize())
        return;
    report.NoRoom = true;
    report.FreeBytes = free;
}

// Asks the watch at every word of progress; once it has said stop, the
// answer stays stop.
void WatchProgress(TAbZipArchive& archive, const TUnpackWatch& watch, TUnpackReport& report) {
    auto progress = std::make_shared<TUnpackProgress>();
    progress->Count = archive.ItemCount();
    progress->Size = UnpackedSizeOf(archive);
    const auto ask = [&watch, &report, progress](int percent) {
        progress->Percent = percent;
        if (!report.Cancelled)
            report.Cancelled = !watch(*progress);
        return report.Cancelled;
    };
    archive.OnItemProgress = [ask](TAbArchive&, TAbArchiveItem*, uint8_t percent, bool& abort) {
        abort = ask(percent);
    };
    // Also called once more after the last entry.
    archive.OnOverallProgress = [ask, progress](TAbArchive&, uint8_t, bool& abort) {
        progress->Done = std::min(progress->Done + 1, progress->Count);
        abort = ask(0);
    };
    ask(0);
}

}  // namespace

TUnpackReport ExtractPayload(const std::u16string& programFile, const std::u16string& folder,
                             const TUnpackWatch& watch) {
    // Reading its own file while it runs needs sharing allowed.
    TAbZipArchive archive(programFile, fmOpenRead | fmShareDenyNone);
    MakeCurrentFolder(PathPartOf(programFile));
    // The payload is one file behind the program, so nobody is asked for
    // another disk: such a request is cancelled and the unpack fails with the
    // archive's reason (a silent run may show no box).
    TUnpackReport report;
    try {
        archive.Load();
        report.PayloadStart = PayloadStart(archive);
        report.NeededBytes = UnpackedSizeOf(archive);
        report.FreeBytes = FreeBytesAvailable(folder);
        report.NoRoom = report.FreeBytes >= 0 && report.NeededBytes > report.FreeBytes;
        if (report.NoRoom)
            return report;
        archive.SetRootFolder(folder);
        archive.UnpackOptions |= uoPrivateFolder;
        // The archive goes on after an entry fails; its reason is kept here.
        archive.ExtractHelper = [&report, &folder](TAbZipArchive& sender, TAbZipItem* item,
                                                   const std::u16string& outputName) {
            try {
                ExtractEntryToFile(sender, item, outputName);
                report.Unpacked[OsUpperCase(outputName)] = {item->GetUnpackedSize(), item->GetCrc()};
            } catch (const std::exception& error) {
                report.EntryErrors.push_back(item->GetStoredName() + u": " + ErrorMessageOf(error));
                CheckRoomAfterFailure(*item, folder, report);
                throw;
            }
        };
        if (watch)
            WatchProgress(archive, watch, report);
        archive.UnpackMatching(u"*.*");
    } catch (const std::exception& error) {
        report.ArchiveError = ErrorMessageOf(error);
    }
    return report;
}

}  // namespace orvik::installer
