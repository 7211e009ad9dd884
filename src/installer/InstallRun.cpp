// The install run: every package file copied to the chosen IDE and checked,
// then the uninstall record.
#include "archive/AbUtils.h"
#include "installer/FileCheck.h"
#include "installer/InstallLog.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "installer/SetupCore.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {

// A copy can end short without an error (a full disk under some systems):
// only the package file's bytes count as installed. The unpacked file holds
// the size and CRC-32 the archive recorded: its entry was checked against
// them when it was unpacked.
bool HoldsSameBytes(const std::u16string& copy, const std::u16string& original) {
    const std::optional<TFileCheck> copied = CheckFile(copy);
    return copied && copied == CheckFile(original);
}

}  // namespace

const TIdeFolders& TSetupCore::Choose(const TIdeChoice& choice) {
    chosen_ = choice.NimbraChecked ? &nimbra_ : &kalvex_;
    ChosenPluginFolder = chosen_->Plugin;
    ChosenPluginMcpFolder = chosen_->PluginMcp;
    LogLine(u"Installing for the " + chosen_->Word() + u" IDE");
    return *chosen_;
}

TSetupOutcome TSetupCore::Install() {
    try {
        return CopyFiles();
    } catch (const std::exception& error) {
        return Unexpected(error);
    }
}

TSetupOutcome TSetupCore::CopyFiles() {
    installedTargets_.Clear();
    refusedFolders_.clear();
    CountSourceUses();
    const TStringList& targets = chosen_->Targets;
    for (int i = 0; i < sourceFiles_.Count(); ++i) {
        if (TSetupOutcome outcome = CopyPackageFile(i); outcome.Failed())
            return outcome;
        if (presenter_.CancelRequested() && i + 1 < sourceFiles_.Count())
            return Cancelled();
    }
    LogLine(IntToStr(installedTargets_.Count()) + u" of " + IntToStr(targets.Count()) + u" destinations exist");
    if (installedTargets_.Count() != targets.Count())
        return {TSetupExit::seInstallFailed, u"", TBoxKind::bkNone, u""};
    if (const std::u16string missing = LeaveUninstallRecord(); !missing.empty())
        return NoRecordLeft(missing);
    return {};
}

// A file that several lines install, or that the descriptor's copy still
// needs, stays in the extraction folder until its last line.
void TSetupCore::CountSourceUses() {
    sourceUses_.clear();
    for (int i = 0; i < sourceFiles_.Count(); ++i)
        ++sourceUses_[OsUpperCase(sourceFiles_[i])];
    if (!script_.DescriptorKey.empty())
        ++sourceUses_[OsUpperCase(TempFolder + script_.DescriptorKey)];
}

TSetupOutcome TSetupCore::NoRecordLeft(const std::u16string& reason) {
    return Stop(TSetupExit::seNoUninstallRecord, reason, TBoxKind::bkMessageBox, reason, u"ERROR");
}

// What was installed stays, and the record lists it so that it can be
// removed.
TSetupOutcome TSetupCore::Cancelled() {
    const std::u16string text = u"Installation cancelled: " + IntToStr(installedTargets_.Count()) + u" of " +
                                IntToStr(chosen_->Targets.Count()) + u" files were installed for the " +
                                chosen_->Word() + u" IDE.";
    LogLine(text);
    if (installedTargets_.Count() > 0) {
        if (const std::u16string missing = LeaveUninstallRecord(); !missing.empty())
            LogLine(missing);
    }
    return {TSetupExit::seUserCancelled, text, TBoxKind::bkNone, text};
}

TSetupOutcome TSetupCore::CopyPackageFile(int index) {
    const std::u16string& target = chosen_->Targets[index];
    const std::u16string& source = sourceFiles_[index];
    if (!FileExists(source)) {
        return Stop(TSetupExit::sePackageFileMissing, u"Package file missing: " + source, TBoxKind::bkMessageBox,
                    u"File Missing please report", u"ERROR");
    }
    // A line whose shorthand was unknown has no destination; the
    // verification then reports the run as failed.
    if (target.empty())
        return {};
    if (!DestinationFolderReady(PathPartOf(target)))
        return FolderRefused(target);
    presenter_.ShowProgress(target, {index + 1, sourceFiles_.Count()});
    // The last line that needs the unpacked file may take it away.
    const bool lastUse = --sourceUses_[OsUpperCase(source)] == 0;
    if (InstallFile(source, target, lastUse))
        installedTargets_.Add(target);
    return {};
}

bool TSetupCore::DestinationFolderReady(const std::u16string& folder) {
    if (refusedFolders_.contains(OsUpperCase(folder)))
        return false;
    CreateFolderChain(folder);
    return DirectoryExists(WithCurrentDrive(folder));
}

// One box per folder: a read-only destination with many files must not
// ask once per file. The files under a folder refused before fail quietly.
TSetupOutcome TSetupCore::FolderRefused(const std::u16string& target) {
    const std::u16string folder = PathPartOf(target);
    LogLine(u"Not installed " + target + u": its folder cannot be created");
    if (!refusedFolders_.insert(OsUpperCase(folder)).second)
        return {};
    const TSetupOutcome problem{TSetupExit::seInstallFailed, u"Unable to create the destination folder " + folder,
                                TBoxKind::bkMessageBox, u"Unable to Create Destination Folder\r\n" + folder, u"ERROR"};
    return ContinueAfter(problem) ? TSetupOutcome{} : problem;
}

bool TSetupCore::InstallFile(const std::u16string& source, const std::u16string& target, bool movable) {
    const std::optional<int64_t> size = movable ? FileSizeOf(source) : std::nullopt;
    const TCopyResult result = size ? MoveNewFile(source, target) : CopyNewFile(source, target);
    if (result == TCopyResult::crKept || result == TCopyResult::crFailed)
        return result == TCopyResult::crKept;
    // A moved file is the unpacked file itself, whose bytes the unpack
    // checked against the archive's CRC-32, and a rename changes none of
    // them: its size shows that the whole file arrived.
    if (result == TCopyResult::crMoved ? FileSizeOf(target) == size : HoldsSameBytes(target, source))
        return true;
    DeleteFileAt(target);
    LogLine(u"Removed " + target + u": it does not hold the package file's bytes");
    return false;
}

}  // namespace orvik::installer
