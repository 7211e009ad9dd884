// The installer's one window: the setup panel (pick the IDE, start), the
// installing panel (progress) and the completion panel (result, start the
// IDE), lying over one another with one visible at a time. The rules are
// the core's (SetupCore.h); the window presents what its steps return.
//
// Where the members are defined:
//   SetupWindowDesign.cpp     constructors, CreateControls, BindEvents
//   frmPluginInstall.cpp      AlignPanels, FormCreate and start-up, closing,
//                             Timer1Timer, the boxes for outcomes
//   SetupWindowInstall.cpp    butInstallClick, the install run's panels
//   UnpackWindow.cpp          the unpack window while start-up unpacks
//   PackageIconAndLaunch.cpp  the package icon, btnStartApplicationClick
#pragma once

#include "installer/IdeChoice.h"
#include "installer/SetupCore.h"
#include "installer/SetupOutcome.h"
#include "installer/SetupSwitches.h"
#include "installer/UnpackWindow.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RadioButton.h"
#include "ui/Timer.h"

#include <memory>
#include <optional>
#include <string>

namespace orvik::installer {

class TFormSetup : public TForm, private TSetupPresenter {
public:
    // `programFile` is the installer's own file, which carries the payload;
    // `requestedIde` is what /IDE= asks for.
    explicit TFormSetup(TComponent* owner, std::u16string programFile, TIdeSwitch requestedIde = TIdeSwitch::isNone);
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
    TProgressBar* prgInstalling;
    TLabel* lblFileCount;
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

    void FormCreate(TObject* sender);
    void FormCloseQuery(TObject* sender, bool& canClose);
    void FormClose(TObject* sender, TCloseAction& action);
    void butInstallClick(TObject* sender);
    void butCloseClick(TObject* sender);
    void Timer1Timer(TObject* sender);
    void btnStartApplicationClick(TObject* sender);

    void AlignPanels();
    void ShowPackageIcon(int index);

    // The package's file lists live from FormCreate to FormClose.
    const TSetupCore& Core() const { return core_; }
    bool InstallRunning() const { return installRunning_; }
    bool IdeChosen() const { return IdeChoice().AnyChecked(); }
    // The unpack window while it shows (start-up, big payloads), else nullptr.
    TFormUnpack* UnpackWindow() const { return unpackWindow_.get(); }
    // Every destination of the last install run exists.
    bool InstallSucceeded() const { return installSucceeded_; }
    // How the window's run ended, by the exit codes of a silent run; 1602
    // while nothing was installed or refused.
    TSetupExit ExitCode() const { return exitCode_; }

private:
    void CreateControls();
    void BindEvents();
    // FormCreate's steps in order.
    void RunStartup();
    // A start-up stop: the error dialog, and the program ends; an
    // unexpected error: the error report, and nothing can be installed.
    void StopStartup(const TSetupOutcome& outcome);
    // Start-up could not prepare an install: the start button stays
    // disabled and the setup panel's message says why.
    void RefuseInstall(TSetupExit code, const std::u16string& reason);
    TIdeChoice IdeChoice() const;
    void ShowIdeChoice(const TIdeChoice& ide);
    void ShowScript();
    void ShowKindOrPluginIcon();
    void ShowPluginExecutableIcon();
    // The outcome's box, if it has one.
    void ShowBox(const TSetupOutcome& outcome);

    // The install run's panels (SetupWindowInstall.cpp).
    void RunInstall();
    // Shows the completion texts and arms the timer that shows the panel.
    void ShowInstallResult(const TSetupOutcome& outcome, const std::u16string& ideWord);
    void FinishInstall();

    // What the core's steps ask of the window while they run.
    bool ContinueAfter(const TSetupOutcome& problem) override;
    bool ContinueUnpack(const TUnpackProgress& progress) override;
    void ShowProgress(const std::u16string& destination, TFileStep step) override;
    bool CancelRequested() const override { return cancelRequested_; }

    TSetupCore core_;
    TIdeSwitch requestedIde_;
    bool installRefused_ = false;
    bool installRunning_ = false;
    bool closeAfterInstall_ = false;
    bool cancelRequested_ = false;  // closed during the install run
    bool installSucceeded_ = false;
    TSetupExit exitCode_ = TSetupExit::seUserCancelled;
    std::optional<uint64_t> unpackStart_;
    std::unique_ptr<TFormUnpack> unpackWindow_;
};

// Adds the file's shell icon to the list, when it has one.
void AddFileIcon(const std::u16string& path, TImageList& list);
// Re-creates the list's system image list at 32-bit colour with its images;
// raises EInvalidOperation "Invalid ImageList" when that fails.
void ConvertTo32BitImageList(TImageList* list);

}  // namespace orvik::installer
