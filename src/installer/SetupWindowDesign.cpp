// The window's design: every control with its place, texts and settings.
#include "installer/frmPluginInstall.h"

#include "installer/WindowDesign.h"
#include "platform/FileSystem.h"
#include "ui/StockResources.h"

namespace orvik::installer {

namespace {

// Place builds the control on parent at the given place with its caption; word wrapping then lets
// long texts break onto further lines within the label's width.
TLabel* WrappedLabel(TFormSetup* form, TWinControl* parent, const char16_t* name, TPlace place,
                     std::u16string caption) {
    auto* label = Place<TLabel>(form, parent, name, place, std::move(caption));
    label->SetWordWrap(true);
    return label;
}

// The top-right anchors keep the image at its distance from the panel's right edge. AutoSize lets
// the image take its picture's size rather than keeping the 32x32 place.
TImage* PackageImage(TFormSetup* form, TWinControl* parent, const char16_t* name, TPlace place) {
    auto* image = Place<TImage>(form, parent, name, place);
    image->SetAnchors(akTop | akRight);
    image->SetAutoSize(true);
    return image;
}

// Each panel passes true only for its start button, so that button answers the Enter key.
TButton* PushButton(TFormSetup* form, TWinControl* parent, const char16_t* name, TPlace place, std::u16string caption,
                    bool isDefault) {
    auto* button = Place<TButton>(form, parent, name, place, std::move(caption));
    button->SetDefault(isDefault);
    return button;
}

// Panels are placed straight on the form. The two panels that start hidden pass 0 as their
// anchors.
TPanel* Panel(TFormSetup* form, const char16_t* name, TPlace place, TAnchors anchors) {
    auto* panel = Place<TPanel>(form, form, name, place);
    panel->SetAnchors(anchors);
    return panel;
}

}  // namespace

// Passes the running executable's own file name on as programFile.
TFormSetup::TFormSetup(TComponent* owner) : TFormSetup(owner, ExecutableFileName()) {}

// core_ is handed this form by reference while the form is still being built, before any control
// exists.
TFormSetup::TFormSetup(TComponent* owner, std::u16string programFile, TIdeSwitch requestedIde)
    : TForm(owner), core_(std::move(programFile), *this), requestedIde_(requestedIde) {
    SetName(u"FormSetup");
    SetCaption(u"Plugin Setup - App Name");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    SetFont(TFont{});
    SetClientWidth(382);
    SetClientHeight(131);
    // CreateControls must run first, because BindEvents dereferences the buttons, panel and timer
    // that it creates.
    CreateControls();
    BindEvents();
}

void TFormSetup::CreateControls() {
    // The banner takes the left 73 pixels over the full client height, and every panel starts at x
    // 73 or further right.
    Image1 = Banner(this, u"Image1", At(0, 0, 73, 131));

    // The installing and completion panels start hidden. pnlSetup, created last and not hidden, is
    // the panel seen first.
    pnlInstalling = Panel(this, u"pnlInstalling", At(73, 0, 308, 130), 0);
    pnlInstalling->Hide();
    lblInstallingTitle = TitleLabel(this, pnlInstalling, u"lblInstallingTitle", At(21, 16, 59, 16), u"Installing");
    ImageInstalling = PackageImage(this, pnlInstalling, u"ImageInstalling", At(270, 7, 32, 32));
    lblInstallingMessage = WrappedLabel(this, pnlInstalling, u"lblInstallingMessage", At(21, 45, 153, 13),
                                        u"Setup is Installing please wait...");
    lblSettingUpFor =
        TitleLabel(this, pnlInstalling, u"lblSettingUpFor", At(21, 83, 207, 16), u"Setting up for the Nimbra18 IDE");
    lblFileProgress = WrappedLabel(this, pnlInstalling, u"lblFileProgress", At(22, 57, 281, 26), u"File Progress");
    // With AutoSize off, the 281x26 box keeps its size; ShowProgress fits long paths into it with
    // CompactPathFor instead.
    lblFileProgress->SetAutoSize(false);
    // Its lower part lies over lblSettingUpFor, which must show through.
    lblFileProgress->SetTransparent(true);
    btnInstallingStart =
        PushButton(this, pnlInstalling, u"btnInstallingStart", At(143, 102, 115, 25), u"Start Installation", true);
    // Both buttons on the installing panel start disabled. The start button shares
    // butInstallClick, which ignores clicks while a run is going on.
    btnInstallingStart->SetEnabled(false);
    butInstallingClose = PushButton(this, pnlInstalling, u"butInstallingClose", At(45, 102, 75, 25), u"Close", false);
    butInstallingClose->SetEnabled(false);
    // How far the run is: a bar beside the title and "n of N" after the message.
    prgInstalling = Place<TProgressBar>(this, pnlInstalling, u"prgInstalling", At(90, 18, 170, 13));
    lblFileCount = Place<TLabel>(this, pnlInstalling, u"lblFileCount", At(184, 44, 96, 13));

    // This panel sits one pixel right of and below the installing panel's place.
    pnlInstallComplete = Panel(this, u"pnlInstallComplete", At(74, 1, 308, 130), 0);
    pnlInstallComplete->Hide();
    lblHeaderInstallComplete = TitleLabel(this, pnlInstallComplete, u"lblHeaderInstallComplete", At(21, 16, 137, 16),
                                          u"Installation Complete");
    ImageComplete = PackageImage(this, pnlInstallComplete, u"ImageComplete", At(270, 7, 32, 32));
    lblCompleteMessage =
        WrappedLabel(this, pnlInstallComplete, u"lblCompleteMessage", At(21, 44, 265, 26),
                     u"The plugin files for the XXX IDE have been successfully installed onto your machine");
    btnStartApplication = PushButton(this, pnlInstallComplete, u"btnStartApplication", At(143, 102, 115, 25),
                                     u"Start Application...", true);
    butCompleteClose = PushButton(this, pnlInstallComplete, u"butCompleteClose", At(45, 102, 75, 25), u"Close", false);

    // pnlSetup alone has all four anchors, so it stretches with the form. Its place starts at x
    // 79, y -1.
    pnlSetup = Panel(this, u"pnlSetup", At(79, -1, 308, 130), akLeft | akTop | akRight | akBottom);
    pnlSetup->SetTabOrder(0);
    lblSetupTitle = TitleLabel(this, pnlSetup, u"lblSetupTitle", At(21, 16, 69, 16), u"Setup Title");
    lblMessageSetup = WrappedLabel(
        this, pnlSetup, u"lblMessageSetup", At(21, 44, 249, 26),
        u"This will install the package above on your computer\rYou can cancel now by pressing the close button.");
    lblInstallTo = TitleLabel(this, pnlSetup, u"lblInstallTo", At(21, 79, 58, 16), u"Install to");
    imgApp = PackageImage(this, pnlSetup, u"imgApp", At(267, 7, 32, 32));
    butInstall = PushButton(this, pnlSetup, u"butInstall", At(143, 102, 115, 25), u"Start Installation", true);
    butClose = PushButton(this, pnlSetup, u"butClose", At(45, 102, 75, 25), u"Close", false);
    radInstallNimbra = Place<TRadioButton>(this, pnlSetup, u"radInstallNimbra", At(92, 79, 93, 17), u" Nimbra18 IDE");
    radInstallTKE = Place<TRadioButton>(this, pnlSetup, u"radInstallTKE", At(187, 79, 82, 17), u" Kalvex IDE");

    // A list of 32x32 masked icons. The three icons go in as library, document and include, in
    // that order, so they hold indices 0, 1 and 2.
    imgLst32Plugin_32 = new TImageList(this);
    imgLst32Plugin_32->SetName(u"imgLst32Plugin_32");
    imgLst32Plugin_32->SetWidth(32);
    imgLst32Plugin_32->SetHeight(32);
    imgLst32Plugin_32->SetMasked(true);
    imgLst32Plugin_32->SetAllocBy(4);
    imgLst32Plugin_32->SetShareImages(true);
    for (const char16_t* icon : {kLibraryIconResource, kDocumentIconResource, kIncludeIconResource})
        imgLst32Plugin_32->AddIcon(TIcon::FromResource(icon, 32));

    // The timer starts disabled and ShowInstallResult turns it on; its 1000 ms interval gives the
    // one-second delay before Timer1Timer runs.
    Timer1 = new TTimer(this);
    Timer1->SetName(u"Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
}

void TFormSetup::BindEvents() {
    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    // One handler serves both start buttons.
    const TNotifyEvent install = [this](TObject* sender) { butInstallClick(sender); };
    const TNotifyEvent close = [this](TObject* sender) { butCloseClick(sender); };
    butInstall->OnClick = install;
    btnInstallingStart->OnClick = install;
    // Four controls share the close handler, the completion panel among them, so a click anywhere
    // on that panel closes the window. The casts give the initializer list one element type.
    for (TControl* control : {static_cast<TControl*>(butClose), static_cast<TControl*>(butInstallingClose),
                              static_cast<TControl*>(butCompleteClose), static_cast<TControl*>(pnlInstallComplete)})
        control->OnClick = close;
    btnStartApplication->OnClick = [this](TObject* sender) { btnStartApplicationClick(sender); };
    Timer1->SetOnTimer([this](TObject* sender) { Timer1Timer(sender); });
}

}  // namespace orvik::installer
