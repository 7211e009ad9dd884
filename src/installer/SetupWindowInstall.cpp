// "Start Installation": the installing panel (the file being written, "n of
// N" and a bar) while the core copies the files, then the completion panel a
// second later.
#include "installer/InstallProgress.h"
#include "installer/frmPluginInstall.h"
#include "platform/Text.h"
#include "ui/Application.h"
#include "ui/CompactPath.h"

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

// A run that ended the program (a package file missing) closes the window
// now that the run is over.
void TFormSetup::FinishInstall() {
    installRunning_ = false;
    if (closeAfterInstall_)
        Close();
}

void TFormSetup::RunInstall() {
    pnlSetup->Hide();
    pnlInstalling->Show();
    Application()->ProcessMessages();
    const std::u16string ideWord = core_.Choose(IdeChoice()).Word();
    lblSettingUpFor->SetCaption(u"Setting up for the " + ideWord + u" IDE");
    const TSetupOutcome outcome = core_.Install();
    exitCode_ = outcome.Exit;
    if (outcome.Exit == TSetupExit::sePackageFileMissing) {
        // The package is broken: the program ends.
        ShowBox(outcome);
        closeAfterInstall_ = true;
        return;
    }
    // Without the record the files are still installed; its box says so.
    installSucceeded_ = !outcome.Failed() || outcome.Exit == TSetupExit::seNoUninstallRecord;
    // An unexpected error's report comes over the completion texts, which
    // show the failure.
    ShowInstallResult(outcome, ideWord);
    ShowBox(outcome);
}

void TFormSetup::ShowInstallResult(const TSetupOutcome& outcome, const std::u16string& ideWord) {
    if (installSucceeded_) {
        lblCompleteMessage->SetCaption(u"The package files for the " + ideWord +
                                       u" IDE have been successfully installed onto your machine");
    } else if (outcome.Exit == TSetupExit::seUserCancelled) {
        lblHeaderInstallComplete->SetCaption(u"Installation Cancelled");
        lblCompleteMessage->SetCaption(outcome.BoxText);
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

void TFormSetup::ShowProgress(const std::u16string& destination, TFileStep step) {
    lblFileProgress->SetCaption(CompactPathFor(*lblFileProgress, ProgressText(destination)));
    lblFileCount->SetCaption(IntToStr(step.Number) + u" of " + IntToStr(step.Count));
    prgInstalling->SetMax(step.Count);
    prgInstalling->SetPosition(step.Number);
    Application()->ProcessMessages();
}

}  // namespace orvik::installer
