#include "installer/ExtractPayload.h"

#include "archive/AbUtils.h"
#include "installer/UninstallerCopy.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/Worker.h"
#include "ui/Application.h"
#include "zip/AbZipArchive.h"
#include "zip/EntryData.h"

#include <atomic>
#include <vector>

namespace orvik::installer {

namespace {

// How often the progress is asked for while the main thread waits for the
// worker: often enough for a window to stay responsive.
constexpr uint32_t kWaitSlice = 50;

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
bool RanOutOfRoom(const TAbArchiveItem& item, const std::u16string& folder, int64_t& free) {
    free = FreeBytesAvailable(folder);
    return free >= 0 && free < item.GetUnpackedSize();
}

// What became of each entry, by its index: each thread writes only its own
// entries' slots, and the report is made from them once both are done.
struct TOutcomes {
    explicit TOutcomes(int count) : Unpacked(size_t(count)), Errors(size_t(count)) {}
    std::vector<std::u16string> Unpacked;  // the file's name once unpacked
    std::vector<std::u16string> Errors;    // "name: reason" of an entry left out
};

// What one thread found besides the entries' outcomes (each thread reads
// through an archive object of its own: an archive reads through one
// stream).
struct TShare {
    int Current = 0;  // the entry being unpacked
    bool NoRoom = false;
    int64_t FreeBytes = -1;
    std::u16string ArchiveError;
};

// Entries go into `folder` under their own names; the archive goes on after
// an entry fails.
void PrepareArchive(TAbZipArchive& archive, const std::u16string& folder, TOutcomes& outcomes, TShare& share) {
    archive.SetRootFolder(folder);
    archive.UnpackOptions |= uoPrivateFolder;
    archive.ExtractHelper = [&outcomes, &share, &folder](TAbZipArchive& sender, TAbZipItem* item,
                                                         const std::u16string& outputName) {
        try {
            ExtractEntryToFile(sender, item, outputName);
            outcomes.Unpacked[size_t(share.Current)] = outputName;
        } catch (const std::exception& error) {
            outcomes.Errors[size_t(share.Current)] = item->GetStoredName() + u": " + ErrorMessageOf(error);
            if (!share.NoRoom)
                share.NoRoom = RanOutOfRoom(*item, folder, share.FreeBytes);
            throw;
        }
    };
}

// The watch, asked at every word of progress with the entries both threads
// have done; once it has said stop, the answer stays stop.
class TProgressAsker {
public:
    TProgressAsker(const TUnpackWatch& watch, const TAbZipArchive& archive, bool& cancelled)
        : watch_(watch), cancelled_(cancelled) {
        progress_.Count = archive.ItemCount();
        progress_.Size = UnpackedSizeOf(archive);
    }
    // True when the unpack is to stop.
    bool operator()(int percent) {
        progress_.Done = Done.load();
        progress_.Percent = percent;
        if (!cancelled_ && watch_)
            cancelled_ = !watch_(progress_);
        return cancelled_;
    }
    std::atomic<int> Done{0};

private:
    const TUnpackWatch& watch_;
    bool& cancelled_;
    TUnpackProgress progress_;
};

// The entry's file name as the unpack writes it (flat), in upper case.
std::u16string FlatName(const TAbArchiveItem& item) {
    std::u16string stored = item.GetStoredName();
    BackslashSeparators(stored);
    return OsUpperCase(NamePartOf(stored));
}

// Which of the two threads unpacks the entry: chosen by its file name, so
// that entries of one name (unpacked flat, the later one wins) go to one
// thread, in their order.
int ThreadOf(const TAbArchiveItem& item) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char16_t c : FlatName(item))
        hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash >> 16 & 1);
}

// setup.ini's entry (packages carry it first; other tools may not), or the
// first.
int ScriptEntryOf(const TAbZipArchive& archive) {
    for (int i = 0; i < archive.ItemCount(); ++i) {
        if (FlatName(*archive.Items.ItemAt(i)) == u"SETUP.INI")
            return i;
    }
    return 0;
}

void UnpackEntry(TAbZipArchive& archive, int index, TShare& share) {
    TAbArchiveItem* item = archive.Items.ItemAt(index);
    if (item->IsFolder || FlatName(*item).empty())  // as the archive's own unpack of "*.*"
        return;
    share.Current = index;
    archive.UnpackAt(index, u"");
}

// The thread's entries but the script's, until `stop`; counts each in
// `done`. The main thread passes the asker, which sets `stop` when the
// watch says so.
void UnpackShare(TAbZipArchive& archive, int thread, int script, TShare& share, std::atomic<bool>& stop,
                 TProgressAsker* ask, std::atomic<int>& done) {
    for (int i = 0; i < archive.ItemCount(); ++i) {
        if (i == script || ThreadOf(*archive.Items.ItemAt(i)) != thread)
            continue;
        if (ask && (*ask)(0))
            stop.store(true);
        if (stop.load())
            return;
        UnpackEntry(archive, i, share);
        ++done;
    }
}

// The worker's half of the entries but the script's.
void UnpackWorkerShare(const std::u16string& programFile, const std::u16string& folder, int script, TOutcomes& outcomes,
                       TShare& share, std::atomic<bool>& stop, std::atomic<int>& done) {
    try {
        TAbZipArchive archive(programFile, fmOpenRead | fmShareDenyNone);
        archive.Load();
        PrepareArchive(archive, folder, outcomes, share);
        archive.OnItemProgress = [&stop](TAbArchive&, TAbArchiveItem*, uint8_t, bool& abort) { abort = stop.load(); };
        UnpackShare(archive, 1, script, share, stop, nullptr, done);
    } catch (const std::exception& error) {
        share.ArchiveError = ErrorMessageOf(error);
    }
}

void Report(const TAbZipArchive& archive, const TOutcomes& outcomes, const TShare (&shares)[2], TUnpackReport& report) {
    for (int i = 0; i < archive.ItemCount(); ++i) {
        const TAbArchiveItem* item = archive.Items.ItemAt(i);
        if (!outcomes.Unpacked[size_t(i)].empty())
            report.Unpacked[OsUpperCase(outcomes.Unpacked[size_t(i)])] = {item->GetUnpackedSize(), item->GetCrc()};
        if (!outcomes.Errors[size_t(i)].empty())
            report.EntryErrors.push_back(outcomes.Errors[size_t(i)]);
    }
    for (const TShare& share : shares) {
        if (share.NoRoom && !report.NoRoom) {
            report.NoRoom = true;
            report.FreeBytes = share.FreeBytes;
        }
        if (report.ArchiveError.empty())
            report.ArchiveError = share.ArchiveError;
    }
}

// setup.ini is unpacked alone, so that a window can name the package from
// the whole file as soon as one entry is done; then two threads take half
// of the others each (under Wine, making a file costs mostly outside its
// server: both cores pay).
void UnpackBothHalves(TAbZipArchive& archive, const std::u16string& programFile, const std::u16string& folder,
                      const TUnpackWatch& watch, TUnpackReport& report) {
    TOutcomes outcomes(archive.ItemCount());
    TShare shares[2];
    TProgressAsker ask(watch, archive, report.Cancelled);
    std::atomic<bool> stop{false};
    PrepareArchive(archive, folder, outcomes, shares[0]);
    archive.OnItemProgress = [&ask](TAbArchive&, TAbArchiveItem*, uint8_t percent, bool& abort) {
        abort = ask(percent);
    };
    const int script = ScriptEntryOf(archive);
    if (archive.ItemCount() > 0 && !ask(0)) {
        UnpackEntry(archive, script, shares[0]);
        ++ask.Done;
    }
    if (archive.ItemCount() > 1 && !ask(0)) {
        TWorker worker([&] { UnpackWorkerShare(programFile, folder, script, outcomes, shares[1], stop, ask.Done); });
        try {
            UnpackShare(archive, 0, script, shares[0], stop, &ask, ask.Done);
        } catch (...) {
            stop.store(true);
            throw;
        }
        do {
            if (ask(0))
                stop.store(true);
        } while (!worker.WaitFor(kWaitSlice));
    }
    ask(0);
    Report(archive, outcomes, shares, report);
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
        UnpackBothHalves(archive, programFile, folder, watch, report);
    } catch (const std::exception& error) {
        report.ArchiveError = ErrorMessageOf(error);
    }
    return report;
}

}  // namespace orvik::installer
