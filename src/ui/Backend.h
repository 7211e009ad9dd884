// The interface between the portable controls and what shows them. Not for
// application code: programs use the controls; tests use the headless
// backend's own interface.
#pragma once

#include "ui/ImageList.h"
#include "ui/Picture.h"
#include "ui/UiTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvik {

class TApplication;
class TControl;
class TTimer;

// Which property of a control changed; chCreated: the peer and those of
// the control's children now exist.
enum TChange : int {
    chCreated,
    chBounds,
    chCaption,
    chVisible,
    chEnabled,
    chFont,
    chColor,
    chChecked,
    chPicture,
    chTabOrder,
    chStyle,
    chProgress  // a progress bar's maximum or position
};

// A backend's counterpart of one control (its window).
class TPeer {
public:
    virtual ~TPeer() = default;
    virtual void Update(TChange what) = 0;
};

enum TDialogKind {
    dkMessageDlg,      // the framework's message dialog
    dkErrorReport,     // the default error report
    dkMessageBox,      // TApplication::MessageBox
    dkPlainMessageBox  // the platform's message box without owner
};

struct TDialogRequest {
    TDialogKind Kind;
    std::u16string Text;
    std::u16string Caption;
    uint32_t Flags;  // kMb* values
};

class TBackend {
public:
    virtual ~TBackend() = default;

    // nullptr when the backend shows nothing for the control.
    virtual std::unique_ptr<TPeer> CreatePeer(TControl& control) = 0;
    // The size the text needs in the font (wrapped at `width` when asked);
    // empty when the backend has no text metrics.
    virtual std::optional<TSize> MeasureText(const std::u16string& text, const TFont& font, bool wordWrap,
                                             int width) = 0;

    virtual void Run(TApplication& application) = 0;
    virtual void ProcessMessages(TApplication& application) = 0;
    virtual void Terminate() = 0;
    virtual int ShowDialog(const TDialogRequest& request) = 0;

    virtual void StartTimer(TTimer& timer) = 0;
    virtual void StopTimer(TTimer& timer) = 0;
    // Milliseconds from a fixed moment, for telling how long work has taken.
    virtual uint64_t Milliseconds() = 0;

    virtual TIconHandle LoadResourceIcon(const std::u16string& name, int size) = 0;
    virtual TIconHandle CopyIcon(TIconHandle icon) = 0;
    virtual void DestroyIcon(TIconHandle icon) = 0;
    virtual TSize IconSize(TIconHandle icon) = 0;
    virtual TShellFileInfo ShellFileInfo(const std::u16string& path, uint32_t flags) = 0;
    // The bitmap and its size; raises when absent.
    virtual TBitmapHandle LoadResourceBitmap(const std::u16string& name, TSize& size) = 0;
    virtual void DestroyBitmap(TBitmapHandle bitmap) = 0;

    virtual TImageListHandle CreateImageList(int width, int height, uint32_t flags, int initial, int grow) = 0;
    virtual void DestroyImageList(TImageListHandle list) = 0;
    virtual int ImageListCount(TImageListHandle list) = 0;
    virtual int ImageListAddIcon(TImageListHandle list, TIconHandle icon) = 0;
    virtual TIconHandle ImageListGetIcon(TImageListHandle list, int index) = 0;
    virtual int ImageListColorDepth(TImageListHandle list) = 0;
};

// The live application's backend; raises EInvalidOperation "No application"
// when there is none.
TBackend& CurrentBackend();
// The live application's backend, or nullptr.
TBackend* CurrentBackendOrNull();

// The platform's own backend (Win32 on Windows, headless elsewhere).
std::unique_ptr<TBackend> CreateDefaultBackend();

}  // namespace orvik
