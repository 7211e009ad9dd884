#include "installer/frmPluginInstall.h"

#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace orvik::installer {

namespace {

void CopyPlace(TControl* target, const TControl* source) {
    target->SetBounds(source->Left(), source->Top(), source->Width(), source->Height());
}

void CopyPosition(TControl* target, const TControl* source) {
    target->SetBounds(source->Left(), source->Top(), target->Width(), target->Height());
}

}  // namespace

// The installing and completion controls take the places of their
// counterparts on the setup panel, so that the panels can be designed apart.
void TFormSetup::AlignPanels() {
    CopyPlace(pnlInstalling, pnlSetup);
    CopyPosition(lblInstallingTitle, lblSetupTitle);
    CopyPosition(lblHeaderInstallComplete, lblSetupTitle);
    CopyPlace(ImageInstalling, imgApp);
    CopyPlace(ImageComplete, imgApp);
    CopyPosition(lblInstallingMessage, lblMessageSetup);
    lblFileProgress->SetBounds(lblMessageSetup->Left(),
                               lblInstallingMessage->Top() + lblInstallingMessage->Height() + 4,
                               lblFileProgress->Width(), lblFileProgress->Height());
    CopyPosition(lblCompleteMessage, lblMessageSetup);
    CopyPosition(lblSettingUpFor, lblInstallTo);
    CopyPlace(butInstallingClose, butClose);
    CopyPlace(butCompleteClose, butClose);
    CopyPlace(btnInstallingStart, butInstall);
    CopyPlace(btnStartApplication, butInstall);
}

void TFormSetup::FormCreate(TObject*) {
    try {
        RunStartup();
    } catch (const std::exception& error) {
        // The package's picture could not be made (the system refused its
        // image list): a window that did not finish starting installs nothing.
        RefuseInstall(TSetupExit::seUnexpectedError, u"This package cannot be installed: " + ErrorMessageOf(error));
        throw;  // to the default error report, as every unexpected error
    }
}

void TFormSetup::RunStartup() {
    AlignPanels();
    pnlInstalling->Hide();
    pnlInstallComplete->Hide();
    const TSetupOutcome outcome = core_.Start(requestedIde_);
    unpackWindow_.reset();
    ShowIdeChoice(core_.IdeChoice());
    ShowScript();
    if (outcome.Failed())
        return StopStartup(outcome);
    if (const TSetupOutcome installable = core_.CheckInstallable(); installable.Failed())
        RefuseInstall(installable.Exit, installable.BoxText);
    ShowKindOrPluginIcon();
}

void TFormSetup::StopStartup(const TSetupOutcome& outcome) {
    if (outcome.Box == TBoxKind::bkErrorReport) {
        // The steps after the error did not run: the file lists may be
        // empty or partial, so nothing may be installed from them.
        RefuseInstall(outcome.Exit, u"This package cannot be installed: " + outcome.BoxText);
        return ShowBox(outcome);
    }
    exitCode_ = outcome.Exit;
    ShowBox(outcome);
    Close();
    // While FormCreate runs the window is not yet the main window, so
    // closing it alone would only hide it.
    Application()->Terminate();
}

void TFormSetup::ShowBox(const TSetupOutcome& outcome) {
    switch (outcome.Box) {
    case TBoxKind::bkNone: break;
    case TBoxKind::bkErrorDialog: MessageDlg(outcome.BoxText, mtError); break;
    case TBoxKind::bkMessageBox: ShowMessageBox(outcome.BoxText, outcome.BoxCaption, kMbOk); break;
    case TBoxKind::bkErrorReport: Application()->ShowException(Exception(outcome.BoxText)); break;
    }
}

// Every problem the steps can go on after is shown, and they go on.
bool TFormSetup::ContinueAfter(const TSetupOutcome& problem) {
    ShowBox(problem);
    return true;
}

TIdeChoice TFormSetup::IdeChoice() const {
    return {radInstallNimbra->Enabled(), radInstallNimbra->Checked(), radInstallTKE->Enabled(),
            radInstallTKE->Checked()};
}

void TFormSetup::ShowIdeChoice(const TIdeChoice& ide) {
    radInstallNimbra->SetEnabled(ide.NimbraEnabled);
    radInstallTKE->SetEnabled(ide.KalvexEnabled);
    radInstallNimbra->SetChecked(ide.NimbraChecked);
    radInstallTKE->SetChecked(ide.KalvexChecked);
}

void TFormSetup::ShowScript() {
    if (!core_.ScriptRead())
        return;
    SetCaption(core_.Script().Caption());
    lblSetupTitle->SetCaption(core_.Script().Title);
}

void TFormSetup::RefuseInstall(TSetupExit code, const std::u16string& reason) {
    exitCode_ = code;
    installRefused_ = true;
    butInstall->SetEnabled(false);
    lblMessageSetup->SetCaption(reason);
}

// A close request while the install run copies files stops the run after
// the current file; the window stays to show what was installed (the run
// still needs the window's lists until then).
void TFormSetup::FormCloseQuery(TObject*, bool& canClose) {
    if (!installRunning_)
        return;
    cancelRequested_ = true;
    canClose = false;
}

void TFormSetup::FormClose(TObject*, TCloseAction&) { core_.Release(); }

void TFormSetup::butCloseClick(TObject*) { Close(); }

void TFormSetup::Timer1Timer(TObject*) {
    pnlSetup->Hide();
    pnlInstalling->Hide();
    pnlInstallComplete->Show();
    Timer1->SetEnabled(false);
}

}  // namespace orvik::installer
