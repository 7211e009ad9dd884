// "Start Installation": the installing panel while the core copies the
// files, then the completion panel a second later.
#include "installer/InstallProgress.h"
#include "installer/frmPluginInstall.h"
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
    installSucceeded_ = !outcome.Failed();
    // An unexpected error's report comes over the completion texts, which
    // show the failure.
    ShowInstallResult(installSucceeded_, ideWord);
    if (installSucceeded_ && !core_.CompletionText().empty())
        lblCompleteMessage->SetCaption(core_.CompletionText());
    ShowBox(outcome);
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

void TFormSetup::ShowProgress(const std::u16string& destination) {
    lblFileProgress->SetCaption(ProgressText(destination));
    Application()->ProcessMessages();
}

}  // namespace orvik::installer
