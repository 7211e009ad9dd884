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
    installedFiles_ = 0;
    createdFiles_.clear();
    createdFolders_.clear();
    if (std::optional<TSetupOutcome> refused = PrepareUpgrade())
        return *refused;
    for (int i = 0; i < sourceFiles_.Count(); ++i) {
        if (TSetupOutcome outcome = CopyPackageFile(i); outcome.Failed())
            return outcome;
    }
    const TStringList& targets = chosen_->Targets;
    LogLine(IntToStr(installedFiles_) + u" of " + IntToStr(targets.Count()) + u" destinations exist");
    if (installedFiles_ != targets.Count())
        return {TSetupExit::seInstallFailed, u"", TBoxKind::bkNone, u""};
    LeaveUninstallRecord();
    RecordInstalledPackage();
    return {};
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
    const std::u16string folder = PathPartOf(target);
    NoteFoldersToMake(folder);
    CreateFolderChain(folder);
    if (!DirectoryExists(WithCurrentDrive(folder))) {
        const TSetupOutcome problem{TSetupExit::seInstallFailed, u"Unable to create the destination folder " + folder,
                                    TBoxKind::bkMessageBox, u"Unable to Create Destination Folder\r\n" + folder,
                                    u"ERROR"};
        if (!ContinueAfter(problem))
            return problem;
    }
    presenter_.ShowProgress(target);
    installedFiles_ += InstallFile(source, target) ? 1 : 0;
    return {};
}

bool TSetupCore::InstallFile(const std::u16string& source, const std::u16string& target) {
    const TCopyResult result = CopyNewFile(source, target);
    if (result != TCopyResult::crCopied)
        return result == TCopyResult::crKept;
    // A copy can end short without an error (a full disk under some
    // systems): only the package file's bytes count as installed. The
    // unpacked file holds the size and CRC-32 the archive recorded: its
    // entry was checked against them when it was unpacked.
    const std::optional<TFileCheck> copied = CheckFile(target);
    if (copied && copied == CheckFile(source)) {
        createdFiles_.push_back({target, *copied});
        return true;
    }
    DeleteFileAt(target);
    LogLine(u"Removed " + target + u": it does not hold the package file's bytes");
    return false;
}

}  // namespace orvik::installer
