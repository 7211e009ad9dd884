// The install run: every package file copied to the chosen IDE and checked,
// then the uninstall record.
#include "archive/AbUtils.h"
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
    for (int i = 0; i < sourceFiles_.Count(); ++i) {
        if (TSetupOutcome outcome = CopyPackageFile(i); outcome.Failed())
            return outcome;
    }
    const TStringList& targets = chosen_->Targets;
    const int existing = CountExistingFiles(targets);
    LogLine(IntToStr(existing) + u" of " + IntToStr(targets.Count()) + u" destinations exist");
    if (existing != targets.Count())
        return {TSetupExit::seInstallFailed, u"", TBoxKind::bkNone, u"", u""};
    LeaveUninstallRecord();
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
    CreateFolderChain(folder);
    if (!DirectoryExists(WithCurrentDrive(folder))) {
        const TSetupOutcome problem{TSetupExit::seInstallFailed, u"Unable to create the destination folder " + folder,
                                    TBoxKind::bkMessageBox, u"Unable to Create Destination Folder\r\n" + folder,
                                    u"ERROR"};
        if (!ContinueAfter(problem))
            return problem;
    }
    presenter_.ShowProgress(target);
    CopyNewFile(source, target);
    return {};
}

}  // namespace orvik::installer
