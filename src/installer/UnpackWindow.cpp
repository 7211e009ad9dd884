#include "installer/UnpackWindow.h"

#include "installer/WindowDesign.h"
#include "installer/frmPluginInstall.h"
#include "platform/Text.h"
#include "ui/Application.h"
#include "ui/Backend.h"

namespace orvik::installer {

TFormUnpack::TFormUnpack(TComponent* owner) : TForm(owner) {
    SetName(u"FormUnpack");
    // The package's caption replaces the program's name once it is known.
    SetCaption(Application() ? Application()->Title() : u"");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    SetFont(TFont{});
    SetClientWidth(330);
    SetClientHeight(100);
    imgUnpackBanner = Banner(this, u"imgUnpackBanner", At(0, 0, 52, 100));
    lblUnpackTitle = TitleLabel(this, this, u"lblUnpackTitle", At(68, 12, 240, 16), u"");
    lblUnpackMessage = Place<TLabel>(this, this, u"lblUnpackMessage", At(68, 34, 240, 13),
                                     u"Unpacking the setup files, please wait...");
    prgUnpack = Place<TProgressBar>(this, this, u"prgUnpack", At(68, 52, 246, 13));
    lblUnpackCount = Place<TLabel>(this, this, u"lblUnpackCount", At(68, 74, 150, 13));
    butUnpackClose = Place<TButton>(this, this, u"butUnpackClose", At(239, 68, 75, 25), u"Close");
    butUnpackClose->OnClick = [this](TObject*) { Close(); };
    OnClose = [this](TObject*, TCloseAction&) { cancelled_ = true; };
    EndLoading();
}

void TFormUnpack::ShowProgress(const TUnpackProgress& progress) {
    if (!progress.Caption.empty())
        SetCaption(progress.Caption);
    lblUnpackTitle->SetCaption(progress.Title);
    // Hundredths of an entry, so that a big entry moves the bar too.
    prgUnpack->SetMax(progress.Count * 100);
    prgUnpack->SetPosition(progress.Done * 100 + progress.Percent);
    lblUnpackCount->SetCaption(IntToStr(progress.Done) + u" of " + IntToStr(progress.Count) + u" files");
}

// The window shows once unpacking has taken kUnpackWindowDelay, or at once
// for a big payload, and from then on every word of progress repaints it and
// hears the user.
bool TFormSetup::ContinueUnpack(const TUnpackProgress& progress) {
    TApplication& application = *Application();
    const uint64_t now = application.Backend().Milliseconds();
    if (!unpackStart_)
        unpackStart_ = now;
    if (!unpackWindow_ && (progress.Size >= kBigPayload || now - *unpackStart_ >= kUnpackWindowDelay)) {
        unpackWindow_ = std::make_unique<TFormUnpack>(nullptr);
        unpackWindow_->Show();
    }
    if (!unpackWindow_)
        return true;
    unpackWindow_->ShowProgress(progress);
    application.ProcessMessages();
    return !unpackWindow_->Cancelled();
}

}  // namespace orvik::installer
