// The installer's one window: the setup panel (pick the IDE, start), the
// installing panel (progress) and the completion panel (result, start the
// IDE), lying over one another with one visible at a time.
#pragma once

#include "installer/IdeChoice.h"
#include "installer/SetupExit.h"
#include "platform/StringList.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RadioButton.h"
#include "ui/Timer.h"

#include <string>

namespace orvik::installer {

class TFormSetup : public TForm {
public:
    // `programFile` is the installer's own file, which carries the payload.
    explicit TFormSetup(TComponent* owner, std::u16string programFile);
    explicit TFormSetup(TComponent* owner);

    // Controls in creation order (later ones lie on top); owned by the form.
    TImage* Image1;
    TPanel* pnlInstalling;
    TLabel* lblInstallingTitle;
    TImage* ImageInstalling;
    TLabel* lblInstallingMessage;
    TLabel* lblSettingUpFor;
    TLabel* lblFileProgress;
    TButton* btnInstallingStart;
    TButton* butInstallingClose;
    TPanel* pnlInstallComplete;
    TLabel* lblHeaderInstallComplete;
    TImage* ImageComplete;
    TLabel* lblCompleteMessage;
    TButton* btnStartApplication;
    TButton* butCompleteClose;
    TPanel* pnlSetup;
    TLabel* lblSetupTitle;
    TLabel* lblMessageSetup;
    TLabel* lblInstallTo;
    TImage* imgApp;
    TButton* butInstall;
    TButton* butClose;
    TRadioButton* radInstallNimbra;
    TRadioButton* radInstallTKE;
    TImageList* imgLst32Plugin_32;
    TTimer* Timer1;

    // Owned by the window from FormCreate to FormClose.
    TStringList ScriptLines, SourceFiles, NimbraTargets, KalvexTargets, ChosenTargets;

    void FormCreate(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormClose(TObject* sender, TCloseAction& action);
    void butInstallClick(TObject* sender);
    void butCloseClick(TObject* sender);
    void Timer1Timer(TObject* sender);
    void btnStartApplicationClick(TObject* sender);

    void AlignPanels();
    bool ExtractPayload();
    void ShowPackageIcon(int index);

    const std::u16string& ProgramFile() const { return programFile_; }
    bool InstallRunning() const { return installRunning_; }
    bool IdeChosen() const { return IdeChoice().AnyChecked(); }
    // Every destination of the last install run exists.
    bool InstallSucceeded() const { return installSucceeded_; }

private:
    void CreateControls();
    void BindEvents();
    // FormCreate's steps in order.
    void RunStartup();
    // Ends start-up with the error dialog (a silent run with the exit
    // code); the program ends.
    void StopStartup(TSetupExit code, const std::u16string& text);
    // /IDE=: checks that IDE's button, or stops when it cannot be chosen.
    void ApplyIdeSwitch();
    // Start-up could not prepare an install: the start button stays
    // disabled and the setup panel's message says why.
    void RefuseInstall(const std::u16string& reason);
    TIdeChoice IdeChoice() const;
    void ShowIdeChoice(const TIdeChoice& ide);
    void ReadScript();
    void ShowKindOrPluginIcon();
    void ShowPluginExecutableIcon();

    // The install run and its parts (InstallRun.cpp).
    void RunInstall();
    // Sets the chosen targets and folders; returns the IDE's word.
    std::u16string ChooseIde();
    bool CopyPackageFile(int index);
    // Shows the completion texts and arms the timer that shows the panel.
    void ShowInstallResult(bool installed, const std::u16string& ideWord);
    void LeaveUninstallRecord();
    void CopyBesideInstall(const std::u16string& source, const std::u16string& target, const std::u16string& ideFolder);
    void ShowProgress(const std::u16string& destination);
    void FinishInstall();

    std::u16string programFile_;
    bool installRefused_ = false;
    bool installRunning_ = false;
    bool closeAfterInstall_ = false;
    bool installSucceeded_ = false;
};

// Adds the file's shell icon to the list, when it has one.
void AddFileIcon(const std::u16string& path, TImageList& list);
// Re-creates the list's system image list at 32-bit colour with its images;
// raises EInvalidOperation "Invalid ImageList" when that fails.
void ConvertTo32BitImageList(TImageList* list);

}  // namespace orvik::installer
