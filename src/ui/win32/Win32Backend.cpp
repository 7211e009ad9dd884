/*
 * Provides the Win32 backend's process-wide services: COM and common-control setup, control ids,
 * text measurement, the message loop, message boxes and timers. Peers take an id from NewControlId
 * and give it back with ForgetControlId, so PeerById can turn the id in a WM_COMMAND back into a
 * peer. Run and ProcessMessages both send every message through Dispatch, which lets the dialog
 * manager handle keyboard navigation for any top-level window that has a peer. Timers are thread
 * timers keyed by the id SetTimer returns; the static TimerProc finds the backend through
 * CurrentBackendOrNull and ticks the matching TTimer.
 */
#include "ui/win32/Win32Backend.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "ui/Application.h"
#include "ui/Timer.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32BackendImpl.h"
#include "ui/win32/Win32Peer.h"

#include <commctrl.h>
#include <objbase.h>

namespace orvik {

// Callers see the backend only through the TBackend interface; the class itself is declared in the
// shared implementation header.
std::unique_ptr<TBackend> CreateWin32Backend() { return std::make_unique<TWin32Backend>(); }

TWin32Backend::TWin32Backend() {
    // The shell's calls (file icons, starting a program) may need COM on the
    // calling thread, in a single-threaded apartment as for every window.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    // Registers the common control window classes, among them the progress bar class that peers
    // create with PROGRESS_CLASSW.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

// Timers still running are killed so the system stops calling TimerProc for them. SUCCEEDED also
// counts S_FALSE (COM already initialized on this thread), which still needs its own
// CoUninitialize.
TWin32Backend::~TWin32Backend() {
    for (auto& [id, timer] : timers_)
        KillTimer(nullptr, id);
    if (comInitialized_)
        CoUninitialize();
}

// A fixedId of 0 asks for an automatic id. Example: nextId_ is 100 and fixed ids 100 and 101 are
// taken, so the loop skips to 102, which is returned, and nextId_ becomes 103. A fixed id already
// in use throws before anything is recorded, so the map keeps one peer per id.
int TWin32Backend::NewControlId(TWin32Peer& peer, int fixedId) {
    int id = fixedId;
    if (id == 0) {
        while (peersById_.contains(nextId_))
            ++nextId_;
        id = nextId_++;
    } else if (peersById_.contains(id)) {
        throw EInvalidOperation(u"Control ID " + IntToStr(id) + u" is given twice");
    }
    peersById_[id] = &peer;
    return id;
}

// Erasing an id that is not in the map has no effect.
void TWin32Backend::ForgetControlId(int id) { peersById_.erase(id); }

// Returns null for an id no live peer holds.
TWin32Peer* TWin32Backend::PeerById(int id) const {
    auto found = peersById_.find(id);
    return found == peersById_.end() ? nullptr : found->second;
}

std::unique_ptr<TPeer> TWin32Backend::CreatePeer(TControl& control) {
    return std::make_unique<TWin32Peer>(*this, control);
}

// DT_CALCRECT makes DrawTextW only compute the rectangle. With wordWrap, width is the wrap limit
// and bottom grows with the line count; without it, DrawTextW sets right to the width of the text.
// The old font is selected back before the screen DC is released. A size is returned on every
// call, never nullopt.
std::optional<TSize> TWin32Backend::MeasureText(const std::u16string& text, const TFont& font, bool wordWrap,
                                                int width) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, gdi_.Font(font));
    RECT bounds{0, 0, width, 0};
    // The flags with which a STATIC control draws its text.
    UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (wordWrap ? DT_WORDBREAK : 0);
    DrawTextW(dc, Wide(text), -1, &bounds, flags);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return TSize{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// Keys that move between controls, press the default button or switch
// radio buttons are the dialog manager's work for every form.
void TWin32Backend::Dispatch(MSG& message) {
    // GA_ROOT finds the top-level window, so a key pressed in a button inside a panel still
    // reaches its form's dialog manager; windows without a peer get plain translation and
    // dispatch.
    HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    if (TWin32Peer::FromHandle(root) && IsDialogMessageW(root, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Stops when the application is terminated, or when GetMessageW returns 0 for WM_QUIT or -1 on
// error.
void TWin32Backend::Run(TApplication& application) {
    MSG message;
    while (!application.Terminated() && GetMessageW(&message, nullptr, 0, 0) > 0)
        Dispatch(message);
}

// Unlike Run, never waits: returns as soon as the queue is empty.
void TWin32Backend::ProcessMessages(TApplication&) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message != WM_QUIT)  // the application already knows
            Dispatch(message);
}

// The posted WM_QUIT makes the next GetMessageW in Run return 0.
void TWin32Backend::Terminate() { PostQuitMessage(0); }

// The active window owns the box, making it modal to that window; the result is MessageBoxW's
// button id, or 0 on failure.
int TWin32Backend::ShowDialog(const TDialogRequest& request) {
    return MessageBoxW(GetActiveWindow(), Wide(request.Text), Wide(request.Caption), request.Flags);
}

// Ids not in timers_ (a timer stopped after its message was posted) are ignored, as are calls
// while the current backend is not a Win32 one.
void CALLBACK TWin32Backend::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
    auto* backend = dynamic_cast<TWin32Backend*>(CurrentBackendOrNull());
    if (!backend)
        return;
    auto found = backend->timers_.find(id);
    if (found != backend->timers_.end())
        found->second->Tick();
}

// With no window, SetTimer ignores the id argument and returns a new one; a zero result means
// failure and the timer is not recorded, so it never ticks.
void TWin32Backend::StartTimer(TTimer& timer) {
    UINT_PTR id = SetTimer(nullptr, 0, timer.Interval(), TimerProc);
    if (id)
        timers_[id] = &timer;
}

// The map is keyed by id, so the timer is found by a linear search; a timer not running is
// ignored, and only the first matching entry is killed.
void TWin32Backend::StopTimer(TTimer& timer) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second == &timer) {
            KillTimer(nullptr, it->first);
            timers_.erase(it);
            return;
        }
}

}  // namespace orvik
