#include "installer/frmPluginInstall.h"

#include "installer/Global.h"
#include "installer/PackageIcon.h"
#include "installer/SetupPaths.h"
#include "installer/SetupScript.h"
#include "platform/FileSystem.h"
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
    lblFileProgress->SetBounds(lblMessageSetup->Left(), lblInstallingMessage->Top() + lblInstallingMessage->Height() + 4,
                               lblFileProgress->Width(), lblFileProgress->Height());
    CopyPosition(lblCompleteMessage, lblMessageSetup);
    CopyPosition(lblSettingUpFor, lblInstallTo);
    CopyPlace(butInstallingClose, butClose);
    CopyPlace(butCompleteClose, butClose);
    CopyPlace(btnInstallingStart, butInstall);
    CopyPlace(btnStartApplication, butInstall);
}

void TFormSetup::FormCreate(TObject*) {
    AlignPanels();
    pnlInstalling->Hide();
    pnlInstallComplete->Hide();
    for (TStringList* list : {&ScriptLines, &SourceFiles, &NimbraTargets, &KalvexTargets, &ChosenTargets})
        list->Clear();
    SetupPaths(programFile_);
    ShowIdeChoice(TIdeChoice::FromInstalled(DirectoryExists(NimbraIdeFolder), DirectoryExists(KalvexIdeFolder)));
    if (!radInstallNimbra->Enabled() && !radInstallTKE->Enabled())
        return StopStartup(u"Nimbra18 IDE and Kalvex IDE\r\nNot Installed");
    ForceDirectories(TempFolder);
    if (!ExtractPayload())
        return StopStartup(u"Extract error");
    if (!FileExists(SetupIniPath))
        return StopStartup(u"FILE INI ERROR\r\n" + SetupIniPath);
    ReadScript();
    const std::u16string countError = ScriptCountError({SourceFiles, NimbraTargets, KalvexTargets});
    if (!countError.empty())
        return StopStartup(countError);
    ShowKindOrPluginIcon();
}

void TFormSetup::StopStartup(const std::u16string& text) {
    MessageDlg(text, mtError);
    Close();
    // While FormCreate runs the window is not yet the main window, so
    // closing it alone would only hide it.
    Application()->Terminate();
}

TIdeChoice TFormSetup::IdeChoice() const {
    return {radInstallNimbra->Enabled(), radInstallNimbra->Checked(), radInstallTKE->Enabled(), radInstallTKE->Checked()};
}

void TFormSetup::ShowIdeChoice(const TIdeChoice& ide) {
    radInstallNimbra->SetEnabled(ide.NimbraEnabled);
    radInstallTKE->SetEnabled(ide.KalvexEnabled);
    radInstallNimbra->SetChecked(ide.NimbraChecked);
    radInstallTKE->SetChecked(ide.KalvexChecked);
}

void TFormSetup::ReadScript() {
    ScriptLines.LoadFromFile(SetupIniPath);
    TIdeChoice ide = IdeChoice();
    SetCaption(ReadSetupScript(ScriptLines, ide, {SourceFiles, NimbraTargets, KalvexTargets}));
    lblSetupTitle->SetCaption(PackageTitle);
    ShowIdeChoice(ide);
    // The script names only IDEs that are not installed: there is nowhere
    // to install to, and the window says why.
    if (!ide.AnyChecked()) {
        butInstall->SetEnabled(false);
        lblMessageSetup->SetCaption(u"The IDE this package is made for is not installed on your computer.");
    }
}

// A close request while the install run copies files waits for the run to
// end: the run still needs the window's lists.
void TFormSetup::FormCloseQuery(TObject*, bool& canClose) {
    if (!installRunning_)
        return;
    closeAfterInstall_ = true;
    canClose = false;
}

void TFormSetup::FormClose(TObject*, TCloseAction&) {
    for (TStringList* list : {&ScriptLines, &SourceFiles, &NimbraTargets, &KalvexTargets, &ChosenTargets})
        list->Clear();
}

void TFormSetup::butCloseClick(TObject*) { Close(); }

void TFormSetup::Timer1Timer(TObject*) {
    pnlSetup->Hide();
    pnlInstalling->Hide();
    pnlInstallComplete->Show();
    Timer1->SetEnabled(false);
}

}  // namespace orvik::installer
