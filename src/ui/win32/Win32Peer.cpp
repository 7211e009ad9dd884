/*
 * Gives each model control a TWin32Peer that creates and owns one Win32 window, chosen by the
 * control's kind, and keeps it in step with the model. The window stores its peer under a window
 * property, set after creation and removed before destruction, so the shared WindowProc can route
 * messages to HandleMessage; messages without a peer go to DefWindowProcW. Model changes arrive
 * through Update, which maps each TChange onto styles, bounds, visibility, font, check state,
 * progress or a redraw. Button clicks arrive as WM_COMMAND at the parent and become ClickedByUser
 * on the source's control. ArrangeChildren keeps z-order matching tab order, and FixFocus keeps
 * focus on a usable control.
 */
#include "ui/win32/Win32Peer.h"

#include "platform/Exceptions.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RadioButton.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32BackendImpl.h"

#include <commctrl.h>
#include <windowsx.h>

#include <vector>

namespace orvik {

namespace {

// The window property that holds the peer pointer; FromHandle reads it.
constexpr wchar_t kPeerProperty[] = L"OrvikPeer";
// Window classes registered by RegisterClasses, all with WindowProc as their procedure.
constexpr wchar_t kFormClass[] = L"OrvikForm";
constexpr wchar_t kPanelClass[] = L"OrvikPanel";
constexpr wchar_t kImageClass[] = L"OrvikImage";

// The first matching cast decides the kind; a control of none of these types becomes a Panel.
TPeerKind KindOf(TControl& control) {
    if (dynamic_cast<TForm*>(&control))
        return TPeerKind::Form;
    if (dynamic_cast<TLabel*>(&control))
        return TPeerKind::Label;
    if (dynamic_cast<TButton*>(&control))
        return TPeerKind::Button;
    if (dynamic_cast<TRadioButton*>(&control))
        return TPeerKind::RadioButton;
    if (dynamic_cast<TImage*>(&control))
        return TPeerKind::Image;
    if (dynamic_cast<TProgressBar*>(&control))
        return TPeerKind::ProgressBar;
    return TPeerKind::Panel;
}

// Labels and buttons use the system classes; the progress bar class comes from the common controls
// the backend initializes. The return after the switch covers values outside the enumeration.
const wchar_t* ClassOf(TPeerKind kind) {
    switch (kind) {
    case TPeerKind::Form: return kFormClass;
    case TPeerKind::Panel: return kPanelClass;
    case TPeerKind::Label: return L"STATIC";
    case TPeerKind::Button:
    case TPeerKind::RadioButton: return L"BUTTON";
    case TPeerKind::Image: return kImageClass;
    case TPeerKind::ProgressBar: return PROGRESS_CLASSW;
    }
    return kPanelClass;
}

// Every peer created by this backend is a TWin32Peer; a null control or a control without a peer
// gives null.
TWin32Peer* PeerOf(TControl* control) { return control ? static_cast<TWin32Peer*>(control->Peer()) : nullptr; }

// The first radio button of a parent starts its group; every other control
// starts one of its own, which ends the radio group before it.
bool StartsGroup(TControl& control) {
    auto* radio = dynamic_cast<TRadioButton*>(&control);
    if (!radio || !radio->Parent())
        return true;
    // The tab list order decides: with a label, radio A and radio B in it, only A gets true,
    // because the first radio button found for B is A.
    for (TWinControl* sibling : radio->Parent()->TabList())
        if (dynamic_cast<TRadioButton*>(sibling))
            return sibling == radio;
    return true;
}

HWND RootOf(HWND handle) { return GetAncestor(handle, GA_ROOT); }

// Also true when focus is on a descendant, so hiding or disabling a panel notices focus held by a
// button inside it.
bool FocusWithin(HWND handle) {
    HWND focus = GetFocus();
    return focus && (focus == handle || IsChild(handle, focus));
}

}  // namespace

// The static flag registers the classes once per process; a class already registered is accepted.
// No background brush is set because WM_ERASEBKGND fills with the control's colour, and only forms
// get the APPICON icon.
void TWin32Peer::RegisterClasses() {
    static bool registered = false;
    if (registered)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const wchar_t* name : {kFormClass, kPanelClass, kImageClass}) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = name;
        if (name == kFormClass)
            windowClass.hIcon = LoadIconW(instance, L"APPICON");
        if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            RaiseLastOSError(GetLastError());
    }
    registered = true;
}

// A control whose parent has no peer (a form) gets no id; a child's id is passed as the HMENU
// argument, which for a child window is its control id and comes back in WM_COMMAND. The parent's
// peer must already exist, because the child's window is created inside it.
TWin32Peer::TWin32Peer(TWin32Backend& backend, TControl& control)
    : backend_(backend), control_(control), kind_(KindOf(control)) {
    RegisterClasses();
    TWin32Peer* parent = PeerOf(control.Parent());
    if (parent)
        id_ = backend_.NewControlId(*this, control.ControlId());
    RECT bounds = WindowBounds();
    // A refused creation need not set an error code; an old one must not be
    // reported in its place.
    SetLastError(ERROR_SUCCESS);
    HWND made =
        CreateWindowExW(ExStyle(), ClassOf(kind_), Wide(control.Caption()), Style(), bounds.left, bounds.top,
                        bounds.right - bounds.left, bounds.bottom - bounds.top, parent ? parent->Handle() : nullptr,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), this);
    // The id is released before throwing so that it can be given out again.
    if (!made) {
        DWORD error = GetLastError();
        backend_.ForgetControlId(id_);
        if (error == ERROR_SUCCESS)
            throw EOSError(u"The window of " + control.Name() + u" could not be created", error);
        RaiseLastOSError(error);
    }
    handle_ = made;
    // Messages sent during CreateWindowExW arrive before this, find no peer and go to
    // DefWindowProcW.
    SetPropW(handle_, kPeerProperty, this);
    ApplyFont();
    // The creation style only makes an auto radio button; the model's checked state, and a bar's
    // range and position, must be pushed afterwards.
    if (kind_ == TPeerKind::RadioButton)
        Update(chChecked);
    if (kind_ == TPeerKind::ProgressBar)
        ApplyProgress();
}

// The property is removed before DestroyWindow so that messages sent while the window is destroyed
// no longer reach this peer.
TWin32Peer::~TWin32Peer() {
    if (id_)
        backend_.ForgetControlId(id_);
    RemovePropW(handle_, kPeerProperty);
    DestroyWindow(handle_);
}

// Gives null for a null handle or for a window without the property, which is how Dispatch and
// WM_CTLCOLOR tell peer windows from others.
TWin32Peer* TWin32Peer::FromHandle(HWND handle) {
    return handle ? static_cast<TWin32Peer*>(GetPropW(handle, kPeerProperty)) : nullptr;
}

// A form is a fixed dialog frame with caption and system menu when bsDialog, otherwise resizable.
// Children take visibility, enabling, tab stop and group start from the model.
DWORD TWin32Peer::Style() const {
    if (kind_ == TPeerKind::Form) {
        auto& form = static_cast<TForm&>(control_);
        DWORD frame = form.BorderStyle() == bsDialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU : WS_OVERLAPPEDWINDOW;
        return frame | WS_CLIPCHILDREN;
    }
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (control_.Visible())
        style |= WS_VISIBLE;
    if (!control_.Enabled())
        style |= WS_DISABLED;
    if (auto* windowed = dynamic_cast<TWinControl*>(&control_); windowed && windowed->TabStop())
        style |= WS_TABSTOP;
    if (StartsGroup(control_))
        style |= WS_GROUP;
    switch (kind_) {
    case TPeerKind::Label:
        // SS_NOPREFIX and the wrap choice match the DT_NOPREFIX and DT_WORDBREAK flags MeasureText
        // uses, so measured and drawn text agree.
        style |= SS_NOPREFIX | (static_cast<TLabel&>(control_).WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP);
        break;
    case TPeerKind::Button:
        // BS_DEFPUSHBUTTON gives the default button its heavier border.
        style |= static_cast<TButton&>(control_).Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        break;
    case TPeerKind::RadioButton: style |= BS_AUTORADIOBUTTON; break;
    default: break;
    }
    return style;
}

// WS_EX_CONTROLPARENT on forms and panels makes the dialog manager's Tab and arrow navigation
// descend into their children. Only the main form, when MainFormOnTaskBar is set, gets
// WS_EX_APPWINDOW.
DWORD TWin32Peer::ExStyle() const {
    switch (kind_) {
    case TPeerKind::Form: {
        auto& form = static_cast<TForm&>(control_);
        DWORD style = WS_EX_CONTROLPARENT;
        if (form.BorderStyle() == bsDialog)
            style |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        TApplication* application = Application();
        if (application && application->MainForm() == &form && application->MainFormOnTaskBar())
            style |= WS_EX_APPWINDOW;
        return style;
    }
    case TPeerKind::Panel: return WS_EX_CONTROLPARENT;
    case TPeerKind::Label:
        // Painted after the siblings below it, so that they show through.
        return static_cast<TLabel&>(control_).Transparent() ? WS_EX_TRANSPARENT : 0;
    default: return 0;
    }
}

// A child's bounds are the model's; a form's frame is added around its
// client size, and a centred form is placed on the middle of the screen.
RECT TWin32Peer::WindowBounds() const {
    TRect b = control_.BoundsRect();
    RECT r{b.Left, b.Top, b.Right, b.Bottom};
    if (kind_ != TPeerKind::Form)
        return r;
    // Example: a 300 by 200 client area with a 316 by 239 outer size on a 1920 by 1080 screen,
    // centred, gives left (1920 - 316) / 2 = 802 and top (1080 - 239) / 2 = 420 by integer
    // division.
    RECT frame{0, 0, b.Width(), b.Height()};
    AdjustWindowRectEx(&frame, Style(), FALSE, ExStyle());
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int left = b.Left, top = b.Top;
    if (static_cast<TForm&>(control_).Position() == poScreenCenter) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    return RECT{left, top, left + width, top + height};
}

void TWin32Peer::Update(TChange what) {
    switch (what) {
    // A container first orders its own children, then the control takes its place among its
    // siblings; a form has no parent and is shown instead, while a child's visibility was set by
    // WS_VISIBLE at creation.
    case chCreated:
        if (auto* container = dynamic_cast<TWinControl*>(&control_))
            ArrangeChildren(*container);
        if (control_.Parent())
            ArrangeChildren(*control_.Parent());
        else
            ApplyVisible();
        break;
    case chBounds: ApplyBounds(); break;
    case chCaption:
        SetWindowTextW(handle_, Wide(control_.Caption()));
        RepaintUnder();
        break;
    case chVisible: ApplyVisible(); break;
    // A disabled control that held focus passes it on through FixFocus.
    case chEnabled:
        EnableWindow(handle_, control_.Enabled());
        if (!control_.Enabled() && FocusWithin(handle_))
            FixFocus(RootOf(handle_));
        // The group's tab stop may have moved.
        if (kind_ == TPeerKind::RadioButton)
            for (TWinControl* sibling : control_.Parent()->TabList())
                PeerOf(sibling)->ApplyStyle();
        break;
    case chFont: ApplyFont(); break;
    case chColor:
    case chPicture: RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); break;
    case chChecked:
        // Pushes the model's checked state to the control.
        SendMessageW(handle_, BM_SETCHECK, static_cast<TRadioButton&>(control_).Checked() ? BST_CHECKED : BST_UNCHECKED,
                     0);
        break;
    // Both the group style and the z-order follow the tab order, so both are applied again.
    case chTabOrder:
        ApplyStyle();
        ArrangeChildren(*control_.Parent());
        break;
    case chStyle: ApplyStyle(); break;
    case chProgress: ApplyProgress(); break;
    }
}

// Style changes set with SetWindowLongW take effect only after SWP_FRAMECHANGED. Buttons also get
// BM_SETSTYLE with the low four bits (the button type) so a change between push and default push
// redraws. A form's bounds are applied again because a new border changes the frame WindowBounds
// adds.
void TWin32Peer::ApplyStyle() {
    // Visibility is ShowWindow's business; keep what it set.
    DWORD style = (Style() & ~WS_VISIBLE) | (GetWindowLongW(handle_, GWL_STYLE) & WS_VISIBLE);
    SetWindowLongW(handle_, GWL_STYLE, static_cast<LONG>(style));
    SetWindowLongW(handle_, GWL_EXSTYLE, static_cast<LONG>(ExStyle()));
    if (kind_ == TPeerKind::Button || kind_ == TPeerKind::RadioButton)
        SendMessageW(handle_, BM_SETSTYLE, style & 0xF, TRUE);
    SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (kind_ == TPeerKind::Form)
        ApplyBounds();
    RepaintUnder();
}

// A form keeps its position (SWP_NOMOVE), so only its size follows the model; children are moved
// and resized.
void TWin32Peer::ApplyBounds() {
    RECT r = WindowBounds();
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (kind_ == TPeerKind::Form ? SWP_NOMOVE : 0);
    SetWindowPos(handle_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
    RepaintUnder();
}

void TWin32Peer::ApplyFont() {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(backend_.Gdi().Font(control_.Font())), TRUE);
}

// A form is shown, brought to the foreground and given focus; children use SW_SHOWNA so showing
// them never activates a window.
void TWin32Peer::ApplyVisible() {
    if (kind_ == TPeerKind::Form) {
        if (control_.Visible()) {
            ShowWindow(handle_, SW_SHOWNORMAL);
            SetForegroundWindow(handle_);
            FixFocus(handle_);
        } else {
            ShowWindow(handle_, SW_HIDE);
        }
        return;
    }
    // Read before hiding, since a hidden window loses focus.
    const bool hadFocus = FocusWithin(handle_);
    ShowWindow(handle_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
    RepaintUnder();
    if (hadFocus && !control_.Visible())
        FixFocus(RootOf(handle_));
}

// The range goes first, so the new position is not clamped to the old range; the range always
// starts at 0.
void TWin32Peer::ApplyProgress() {
    const auto& bar = static_cast<TProgressBar&>(control_);
    SendMessageW(handle_, PBM_SETRANGE32, 0, bar.Max());
    SendMessageW(handle_, PBM_SETPOS, bar.Position(), 0);
}

// A transparent label leaves old text behind unless what lies under it is
// painted again.
void TWin32Peer::RepaintUnder() {
    if (kind_ != TPeerKind::Label)
        return;
    HWND parent = GetParent(handle_);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// An exception must not unwind through the system's code that called the
// window procedure: it goes to the application's error report here.
LRESULT CALLBACK TWin32Peer::WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // peer is null for messages before the property is set or after it is removed.
    try {
        TWin32Peer* peer = FromHandle(handle);
        return peer ? peer->HandleMessage(message, wParam, lParam) : DefWindowProcW(handle, message, wParam, lParam);
    } catch (...) {
        if (TApplication* application = Application())
            application->HandleException(nullptr);
        return 0;
    }
}

LRESULT TWin32Peer::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: Command(wParam, lParam); return 0;
    // IsDialogMessageW sends DM_GETDEFID when Enter is pressed; DC_HASDEFID in the high word marks
    // the low word as a valid id, and 0 means there is no default button.
    case DM_GETDEFID:
        if (kind_ == TPeerKind::Form)
            if (TWin32Peer* button = PeerOf(static_cast<TForm&>(control_).DefaultButton()))
                return MAKELRESULT(button->Id(), DC_HASDEFID);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Only children with peers get the model's colours; others get default handling.
        if (FromHandle(reinterpret_cast<HWND>(lParam)))
            return ColorChild(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    // Returning 1 tells the system the background is erased, here filled with the control's
    // colour.
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, backend_.Gdi().Brush(control_.Color()));
        return 1;
    }
    case WM_PAINT:
        if (kind_ == TPeerKind::Image) {
            PaintPicture();
            return 0;
        }
        break;
    // Returning 0 keeps DefWindowProcW from destroying the window; the close request goes to the
    // model's Close through RunEvent, and without an application nothing happens.
    case WM_CLOSE:
        if (TApplication* application = Application()) {
            auto* form = static_cast<TForm*>(&control_);
            application->RunEvent([form](TObject*) { form->Close(); }, form);
        }
        return 0;
    case WM_ACTIVATE:
        // On activation focus is placed by FixFocus, and returning 0 skips the default focus
        // handling.
        if (LOWORD(wParam) != WA_INACTIVE) {
            FixFocus(handle_);
            return 0;
        }
        break;
    // A panel captures the mouse so that the button release reaches it even outside; it counts as
    // a click only when released inside its client area.
    case WM_LBUTTONDOWN:
        if (kind_ == TPeerKind::Panel) {
            SetCapture(handle_);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (kind_ == TPeerKind::Panel && GetCapture() == handle_) {
            ReleaseCapture();
            RECT client;
            GetClientRect(handle_, &client);
            if (PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
                control_.ClickedByUser();
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// Button clicks arrive at the button's parent; Enter arrives at the form
// with the default button's id and, for a button inside a panel, no window.
void TWin32Peer::Command(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) != BN_CLICKED)
        return;
    TWin32Peer* source = FromHandle(reinterpret_cast<HWND>(lParam));
    // When Enter comes from the dialog manager, lParam carries no window and the source is found
    // by the default button's id.
    if (!source)
        source = backend_.PeerById(LOWORD(wParam));
    if (!source || (source->kind_ != TPeerKind::Button && source->kind_ != TPeerKind::RadioButton))
        return;
    // The model's checks include the parents, so a click on a button in a hidden or disabled panel
    // is dropped.
    if (source->control_.VisibleOnForm() && source->control_.EnabledOnForm())
        source->control_.ClickedByUser();
}

// The caller has checked that child has a peer. A transparent label gets the null brush and
// transparent text background, so the parent's painting shows through.
LRESULT TWin32Peer::ColorChild(HDC dc, HWND child) {
    TControl& control = FromHandle(child)->Control();
    SetTextColor(dc, ToColorRef(control.Font().Color));
    auto* label = dynamic_cast<TLabel*>(&control);
    if (label && label->Transparent()) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    SetBkColor(dc, ToColorRef(control.Color()));
    return reinterpret_cast<LRESULT>(backend_.Gdi().Brush(control.Color()));
}

// StretchBlt scales the whole bitmap into DestRect; a 16 by 16 bitmap drawn into 32 by 32 doubles
// each pixel. HALFTONE mode needs the brush origin reset after it is set.
void TWin32Peer::PaintPicture() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(handle_, &paint);
    auto& image = static_cast<TImage&>(control_);
    const TPicture& picture = image.Picture();
    const TRect dest = image.DestRect();
    if (picture.HasIcon()) {
        DrawIconEx(dc, dest.Left, dest.Top, reinterpret_cast<HICON>(picture.Icon()), dest.Width(), dest.Height(), 0,
                   nullptr, DI_NORMAL);
    } else if (picture.HasBitmap()) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, reinterpret_cast<HBITMAP>(picture.Bitmap()));
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, dest.Left, dest.Top, dest.Width(), dest.Height(), source, 0, 0, picture.Width(),
                   picture.Height(), SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }
    EndPaint(handle_, &paint);
}

// Windowed controls come first in tab order, then the others in reverse child order: tab list A, B
// and other children L1, L2 give A, B, L2, L1. Each window is placed below the previous one, so
// the first is on top and GetNextDlgTabItem walks them in tab order; controls without a peer are
// skipped.
void ArrangeChildren(TWinControl& container) {
    std::vector<TControl*> order(container.TabList().begin(), container.TabList().end());
    for (size_t i = container.ControlCount(); i-- > 0;)
        if (!dynamic_cast<TWinControl*>(container.Controls(i)))
            order.push_back(container.Controls(i));
    HWND after = HWND_TOP;
    for (TControl* control : order) {
        TWin32Peer* peer = PeerOf(control);
        if (!peer)
            continue;
        SetWindowPos(peer->Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        after = peer->Handle();
    }
}

// A hidden form is left alone, and a visible, enabled focused child keeps focus. Otherwise the
// first tab stop gets focus, or the form itself when there is none or it is disabled.
void FixFocus(HWND form) {
    if (!IsWindowVisible(form))
        return;
    HWND focus = GetFocus();
    if (focus && IsChild(form, focus) && IsWindowVisible(focus) && IsWindowEnabled(focus))
        return;
    HWND first = GetNextDlgTabItem(form, nullptr, FALSE);
    SetFocus(first && IsChild(form, first) && IsWindowEnabled(first) ? first : form);
}

}  // namespace orvik
