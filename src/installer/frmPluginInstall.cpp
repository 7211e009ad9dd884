#include "installer/frmPluginInstall.h"

#include "installer/Global.h"
#include "installer/InstallLog.h"
#include "installer/PackageIcon.h"
#include "installer/SetupPaths.h"
#include "installer/SetupScript.h"
#include "installer/SetupSwitches.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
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
        // The steps after the error did not run: the file lists may be empty
        // or partial, so nothing may be installed from them.
        RefuseInstall(u"This package cannot be installed: " + ErrorMessageOf(error));
        throw;  // to the default error report, as every unexpected error
    }
}

void TFormSetup::RunStartup() {
    AlignPanels();
    pnlInstalling->Hide();
    pnlInstallComplete->Hide();
    for (TStringList* list : {&ScriptLines, &SourceFiles, &NimbraTargets, &KalvexTargets, &ChosenTargets})
        list->Clear();
    SetupPaths(programFile_);
    ShowIdeChoice(TIdeChoice::FromInstalled(DirectoryExists(NimbraIdeFolder), DirectoryExists(KalvexIdeFolder)));
    LogLine(u"Kalvex IDE: " + (radInstallTKE->Enabled() ? KalvexIdeFolder : u"not installed"));
    LogLine(u"Nimbra18 IDE: " + (radInstallNimbra->Enabled() ? NimbraIdeFolder : u"not installed"));
    if (!radInstallNimbra->Enabled() && !radInstallTKE->Enabled())
        return StopStartup(TSetupExit::seNoIdeInstalled, u"Nimbra18 IDE and Kalvex IDE\r\nNot Installed");
    ForceDirectories(TempFolder);
    if (!ExtractPayload())
        return StopStartup(TSetupExit::sePayloadUnreadable, u"Extract error");
    LogLine(u"Payload unpacked into " + TempFolder);
    if (!FileExists(SetupIniPath))
        return StopStartup(TSetupExit::seScriptMissing, u"FILE INI ERROR\r\n" + SetupIniPath);
    ReadScript();
    const std::u16string countError = ScriptCountError({SourceFiles, NimbraTargets, KalvexTargets});
    if (!countError.empty())
        return StopStartup(NimbraTargets.Count() == 0 ? TSetupExit::seNoFiles : TSetupExit::seFileListsDiffer,
                           countError);
    LogLine(u"Script: \"" + PackageTitle + u"\", " + IntToStr(SourceFiles.Count()) + u" files");
    ApplyIdeSwitch();
    if (Application()->Terminated())
        return;
    ShowKindOrPluginIcon();
}

void TFormSetup::ApplyIdeSwitch() {
    if (RequestedIde == TIdeSwitch::isNone)
        return;
    const bool kalvex = RequestedIde == TIdeSwitch::isKalvex;
    const std::u16string name = kalvex ? u"Kalvex IDE" : u"Nimbra18 IDE";
    if (!DirectoryExists(kalvex ? KalvexIdeFolder : NimbraIdeFolder))
        return StopStartup(TSetupExit::seRequestedIdeMissing, u"The " + name + u" asked for by /IDE= is not installed");
    TRadioButton* button = kalvex ? radInstallTKE : radInstallNimbra;
    if (!button->Enabled())
        return StopStartup(TSetupExit::sePackageIdeMissing, u"This package is not made for the " + name);
    button->SetChecked(true);
}

void TFormSetup::StopStartup(TSetupExit code, const std::u16string& text) {
    StopIfSilent(code, text);
    MessageDlg(text, mtError);
    Close();
    // While FormCreate runs the window is not yet the main window, so
    // closing it alone would only hide it.
    Application()->Terminate();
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

void TFormSetup::ReadScript() {
    ScriptLines.LoadFromFile(SetupIniPath);
    TIdeChoice ide = IdeChoice();
    SetCaption(ReadSetupScript(ScriptLines, ide, {SourceFiles, NimbraTargets, KalvexTargets}));
    lblSetupTitle->SetCaption(PackageTitle);
    ShowIdeChoice(ide);
    // The script names only IDEs that are not installed: there is nowhere
    // to install to, and the window says why.
    if (!ide.AnyChecked())
        RefuseInstall(u"The IDE this package is made for is not installed on your computer.");
}

void TFormSetup::RefuseInstall(const std::u16string& reason) {
    installRefused_ = true;
    butInstall->SetEnabled(false);
    lblMessageSetup->SetCaption(reason);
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
