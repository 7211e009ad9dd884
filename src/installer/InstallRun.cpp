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
    readyFolders_.clear();
    createdFiles_.clear();
    createdFolders_.clear();
    if (std::optional<TSetupOutcome> refused = PrepareUpgrade())
        return *refused;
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
    const std::u16string missing = LeaveUninstallRecord();
    RecordInstalledPackage();
    if (!missing.empty())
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
        RecordInstalledPackage();
    }
    return {TSetupExit::seUserCancelled, text, TBoxKind::bkNone, text};
}

TSetupOutcome TSetupCore::CopyPackageFile(int index) {
    const std::u16string& target = chosen_->Targets[index];
    const std::u16string& source = sourceFiles_[index];
    const std::optional<TFileCheck> packed = PackedCheckOf(source);
    if (!packed)
        return PackageFileMissing(source);
    // A line whose shorthand was unknown has no destination; the
    // verification then reports the run as failed.
    if (target.empty())
        return FileExists(source) ? TSetupOutcome{} : PackageFileMissing(source);
    if (!DestinationFolderReady(PathPartOf(target)))
        return FolderRefused(target);
    presenter_.ShowProgress(target, {index + 1, sourceFiles_.Count()});
    // The last line that needs the unpacked file may take it away.
    const bool lastUse = --sourceUses_[OsUpperCase(source)] == 0;
    const TCopyResult result = InstallFile(source, *packed, target, lastUse);
    // Looked for only now: a file lookup costs, and the unpack made it.
    if (result == TCopyResult::crFailed && !FileExists(source))
        return PackageFileMissing(source);
    if (result != TCopyResult::crFailed)
        installedTargets_.Add(target);
    return {};
}

TSetupOutcome TSetupCore::PackageFileMissing(const std::u16string& source) {
    return Stop(TSetupExit::sePackageFileMissing, u"Package file missing: " + source, TBoxKind::bkMessageBox,
                u"File Missing please report", u"ERROR");
}

// Many files share a folder: it is looked up and made once.
bool TSetupCore::DestinationFolderReady(const std::u16string& folder) {
    const std::u16string key = OsUpperCase(folder);
    if (readyFolders_.contains(key))
        return true;
    if (refusedFolders_.contains(key))
        return false;
    if (!CreateFolderChain(folder, createdFolders_))
        return false;
    readyFolders_.insert(key);
    return true;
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

std::optional<TFileCheck> TSetupCore::PackedCheckOf(const std::u16string& source) const {
    if (const auto unpacked = unpacked_.find(OsUpperCase(source)); unpacked != unpacked_.end())
        return unpacked->second;
    return CheckFile(source);
}

TCopyResult TSetupCore::InstallFile(const std::u16string& source, const TFileCheck& packed,
                                    const std::u16string& target, bool movable) {
    const TCopyResult result = movable ? MoveNewFile(source, target) : CopyNewFile(source, target);
    if (result == TCopyResult::crKept || result == TCopyResult::crFailed)
        return result;
    // A copy can end short without an error (a full disk under some
    // systems): it counts when it holds the package file's size and CRC-32.
    // A moved file is the unpacked file itself and a rename changes no
    // byte: its size shows that the whole file arrived.
    const bool whole = result == TCopyResult::crMoved ? FileSizeAt(target) == packed.Size : CheckFile(target) == packed;
    if (whole) {
        createdFiles_.push_back({target, packed});
        return result;
    }
    DeleteFileAt(target);
    LogLine(u"Removed " + target + u": it does not hold the package file's bytes");
    return TCopyResult::crFailed;
}

}  // namespace orvik::installer
