// "Start Installation": copy every package file to the chosen IDE, verify,
// leave the uninstall record, and show the result a second later.
#include "archive/AbUtils.h"
#include "installer/Global.h"
#include "installer/InstallLog.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "installer/SetupExit.h"
#include "installer/UninstallRecord.h"
#include "installer/frmPluginInstall.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "ui/Application.h"

namespace orvik::installer {

void TFormSetup::butInstallClick(TObject*) {
    // Nothing to install after a failed start-up or without a chosen IDE;
    // pumped messages must not start a second run inside the first.
    if (installRefused_ || installRunning_ || !IdeChoice().AnyChecked())
        return;
    installRunning_ = true;
    try {
        RunInstall();
    } catch (...) {
        FinishInstall();
        throw;
    }
    FinishInstall();
}

// A close request that came during the run is carried out now.
void TFormSetup::FinishInstall() {
    installRunning_ = false;
    if (closeAfterInstall_)
        Close();
}

namespace {

// Copies never replace: a destination that exists is kept.
void LogCopy(const std::u16string& source, const std::u16string& target, bool copied) {
    const uint32_t error = LastOSError();
    if (copied)
        LogLine(u"Copied " + source + u" to " + target);
    else if (FileExists(target))
        LogLine(u"Kept " + target + u": it exists already");
    else
        LogLine(u"Failed to copy " + source + u" to " + target + u": " + SysErrorMessage(error));
}

// A problem with the record of an installed package: logged, and shown
// unless the run is silent (the files are installed all the same).
void ReportRecordProblem(const std::u16string& text) {
    LogLine(text);
    if (!SilentSetup)
        ShowMessageBox(text, u"ERROR", kMbOk);
}

}  // namespace

void TFormSetup::RunInstall() {
    pnlSetup->Hide();
    pnlInstalling->Show();
    Application()->ProcessMessages();
    const std::u16string ideWord = ChooseIde();
    LogLine(u"Installing for the " + ideWord + u" IDE");
    lblSettingUpFor->SetCaption(u"Setting up for the " + ideWord + u" IDE");
    try {
        for (int i = 0; i < SourceFiles.Count(); ++i) {
            if (!CopyPackageFile(i)) {
                closeAfterInstall_ = true;
                return;
            }
        }
    } catch (...) {
        // The error goes to the default error report; the window still
        // leads on to the completion panel, which shows the failure.
        ShowInstallResult(false, ideWord);
        throw;
    }
    const int existing = CountExistingFiles(ChosenTargets);
    LogLine(IntToStr(existing) + u" of " + IntToStr(ChosenTargets.Count()) + u" destinations exist");
    installSucceeded_ = existing == ChosenTargets.Count();
    if (installSucceeded_)
        LeaveUninstallRecord();
    ShowInstallResult(installSucceeded_, ideWord);
}

void TFormSetup::ShowInstallResult(bool installed, const std::u16string& ideWord) {
    if (installed) {
        lblCompleteMessage->SetCaption(u"The package files for the " + ideWord +
                                       u" IDE have been successfully installed onto your machine");
    } else {
        lblHeaderInstallComplete->SetCaption(u"Installation Error");
        TFont font = lblHeaderInstallComplete->Font();
        font.Color = clRed;
        lblHeaderInstallComplete->SetFont(font);
        lblCompleteMessage->SetCaption(u"There was an Error installing files for the " + ideWord +
                                       u" IDE onto your machine, Hard Luck");
    }
    Timer1->SetEnabled(true);
}

std::u16string TFormSetup::ChooseIde() {
    if (radInstallNimbra->Checked()) {
        ChosenTargets = NimbraTargets;
        ChosenPluginFolder = NimbraPluginFolder;
        ChosenPluginMcpFolder = NimbraPluginMcpFolder;
        return u"Nimbra18";
    }
    ChosenTargets = KalvexTargets;
    ChosenPluginFolder = KalvexPluginFolder;
    ChosenPluginMcpFolder = KalvexPluginMcpFolder;
    return u"Kalvex";
}

// False when the unpacked file is missing: the package is broken and the
// program ends.
bool TFormSetup::CopyPackageFile(int index) {
    const std::u16string& target = ChosenTargets[index];
    const std::u16string& source = SourceFiles[index];
    if (!FileExists(source)) {
        StopIfSilent(TSetupExit::sePackageFileMissing, u"Package file missing: " + source);
        ShowMessageBox(u"File Missing please report", u"ERROR", kMbOk);
        return false;
    }
    // A line whose shorthand was unknown has no destination; the
    // verification then reports the run as failed.
    if (target.empty())
        return true;
    const std::u16string folder = PathPartOf(target);
    CreateFolderChain(folder);
    if (!DirectoryExists(WithCurrentDrive(folder))) {
        StopIfSilent(TSetupExit::seInstallFailed, u"Unable to create the destination folder " + folder);
        ShowMessageBox(u"Unable to Create Destination Folder\r\n" + folder, u"ERROR", kMbOk);
    }
    ShowProgress(target);
    LogCopy(source, target, CopyFileTo(source, target, true));
    return true;
}

// The files are installed whatever happens here, so every step is best
// effort: a problem is reported once and the run still ends as a success.
void TFormSetup::LeaveUninstallRecord() {
    // The record and the descriptor are named after the package: a name
    // that is not a plain file name must not become part of a path.
    if (!IsPlainFileName(PackageId)) {
        ReportRecordProblem(u"No uninstall record was left: the package's name \"" + PackageId +
                            u"\" cannot be used as a file name.");
        return;
    }
    try {
        WriteUninstallRecord(PackageId, ChosenTargets);
        LogLine(u"Uninstall record written: " + UninstallRecordPath);
        CopyBesideInstall(UninstallRecordPath, UninstallRecordTarget, ChosenPluginFolder);
    } catch (const EStreamError& error) {
        // Setup.exe runs from a folder the user cannot write to (a CD, a
        // read-only share, a protected folder).
        ReportRecordProblem(u"The uninstall record could not be saved:\r\n" + error.Message());
    }
    CopyBesideInstall(DescriptorSource, DescriptorTarget, ChosenPluginMcpFolder);
}

// A record or descriptor already at the target is kept; without the IDE's
// folder for it there is nowhere to copy to.
void TFormSetup::CopyBesideInstall(const std::u16string& source, const std::u16string& target,
                                   const std::u16string& ideFolder) {
    if (ideFolder.empty() || !FileExists(source))
        return;
    if (!ForceDirectories(PathPartOf(target)))
        return;
    ShowProgress(target);
    LogCopy(source, target, CopyFileTo(source, target, true));
}

void TFormSetup::ShowProgress(const std::u16string& destination) {
    lblFileProgress->SetCaption(ProgressText(destination));
    Application()->ProcessMessages();
}

}  // namespace orvik::installer
