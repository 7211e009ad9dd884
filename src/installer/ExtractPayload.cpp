#include "installer/ExtractPayload.h"

#include "archive/AbUtils.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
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

// Asks the watch at every word of progress; once it has said stop, the
// answer stays stop.
void WatchProgress(TAbZipArchive& archive, const TUnpackWatch& watch, TUnpackReport& report) {
    auto progress = std::make_shared<TUnpackProgress>();
    progress->Count = archive.ItemCount();
    for (int i = 0; i < progress->Count; ++i)
        progress->Size += archive.Items.ItemAt(i)->GetUnpackedSize();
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
        archive.SetRootFolder(folder);
        // The archive goes on after an entry fails; its reason is kept here.
        archive.ExtractHelper = [&report](TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName) {
            try {
                ExtractEntryToFile(sender, item, outputName);
            } catch (const std::exception& error) {
                report.EntryErrors.push_back(item->GetStoredName() + u": " + ErrorMessageOf(error));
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
