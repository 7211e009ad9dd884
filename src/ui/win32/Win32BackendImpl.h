// The Win32 backend's class, shared by its source files.
#pragma once

#include "ui/Backend.h"
#include "ui/win32/Win32Gdi.h"

#include <windows.h>

#include <map>

namespace orvik {

class TWin32Peer;

class TWin32Backend : public TBackend {
public:
    TWin32Backend();
    ~TWin32Backend() override;

    TGdiCache& Gdi() { return gdi_; }
    // A control id unique in the process, so that a form can find a button
    // in any of its panels by id: the control's fixed ID, or the next free one.
    int NewControlId(TWin32Peer& peer, int fixedId);
    void ForgetControlId(int id);
    TWin32Peer* PeerById(int id) const;

    std::unique_ptr<TPeer> CreatePeer(TControl& control) override;
    std::optional<TSize> MeasureText(const std::u16string& text, const TFont& font, bool wordWrap, int width) override;
    void Run(TApplication& application) override;
    void ProcessMessages(TApplication& application) override;
    void Terminate() override;
    int ShowDialog(const TDialogRequest& request) override;
    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;
    uint64_t Milliseconds() override { return GetTickCount64(); }

    TIconHandle LoadResourceIcon(const std::u16string& name, int size) override;
    TIconHandle CopyIcon(TIconHandle icon) override;
    void DestroyIcon(TIconHandle icon) override;
    TSize IconSize(TIconHandle icon) override;
    TShellFileInfo ShellFileInfo(const std::u16string& path, uint32_t flags) override;
    TBitmapHandle LoadResourceBitmap(const std::u16string& name, TSize& size) override;
    void DestroyBitmap(TBitmapHandle bitmap) override;
    TImageListHandle CreateImageList(int width, int height, uint32_t flags, int initial, int grow) override;
    void DestroyImageList(TImageListHandle list) override;
    int ImageListCount(TImageListHandle list) override;
    int ImageListAddIcon(TImageListHandle list, TIconHandle icon) override;
    TIconHandle ImageListGetIcon(TImageListHandle list, int index) override;
    int ImageListColorDepth(TImageListHandle list) override;

private:
    static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);
    void Dispatch(MSG& message);

    TGdiCache gdi_;
    bool comInitialized_ = false;
    int nextId_ = 100;  // numbers for controls without a fixed ID
    std::map<int, TWin32Peer*> peersById_;
    std::map<UINT_PTR, TTimer*> timers_;
};

}  // namespace orvik
