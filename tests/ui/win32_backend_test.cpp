// The Win32 backend under a real window system (Wine on a display): real
// windows with the model's geometry, texts that WM_GETTEXT reads back,
// fonts, tab order, radio groups, the default button, the close box,
// timers, message boxes and the program's resources.
#include <gtest/gtest.h>

#ifdef _WIN32

#include "platform/Exceptions.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CompactPath.h"
#include "ui/Dialogs.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RadioButton.h"
#include "ui/StockResources.h"
#include "ui/Timer.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32Peer.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace orvik {
namespace {

// Reaches the native window through the control's peer, cast to TWin32Peer; each test relies on
// every control having a Win32 peer once the form is shown.
HWND Window(TControl* control) { return static_cast<TWin32Peer*>(control->Peer())->Handle(); }

// The buffer is zeroed and holds 256 wide characters, so an empty text or a failed read gives an
// empty string, and a longer text comes back cut to its first 255 characters.
std::wstring Text(HWND window) {
    wchar_t buffer[256] = {};
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The 64-character buffer is ample for the class names compared below, and a zeroed buffer gives
// an empty name if the call fails.
std::wstring ClassName(HWND window) {
    wchar_t buffer[64] = {};
    GetClassNameW(window, buffer, 64);
    return buffer;
}

// GetWindowRect answers in screen coordinates; mapping the RECT as two POINTs (left-top,
// right-bottom) turns it into the parent's client coordinates, the same frame as the model's
// BoundsRect.
TRect BoundsInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return TRect{r.left, r.top, r.right, r.bottom};
}

// WM_GETFONT returns the font handle set on the control, and GetObjectW fills the LOGFONTW from
// it; a control without a font leaves the zeroed structure unchanged.
LOGFONTW FontOf(HWND window) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

// Sets the parent first, then the bounds and the caption, so geometry and text are applied to a
// control that already has its parent.
template <class T>
T* Make(TForm* form, TWinControl* parent, int left, int top, int width, int height, const char16_t* caption) {
    auto* control = new T(form);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    control->SetCaption(caption);
    return control;
}

// The setup panel's layout, and a hidden second panel whose default button
// is disabled.
class TSetupLikeForm : public TForm {
public:
    // Builds two overlapping panels: the hidden one is made first, with a disabled default button
    // at the same place as the visible panel's default button, which lets
    // DefaultButtonFollowsTheVisiblePanel swap them.
    explicit TSetupLikeForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetClientWidth(382);
        SetClientHeight(131);
        // The negative height is passed on unchanged; FontsAndAutoSize expects lfHeight -11 on the
        // buttons, which take the form's font.
        SetFont(TFont{u"Tahoma", -11, false, clWindowText});
        SetCaption(u"Plugin Setup - App Name");
        installing = Make<TPanel>(this, this, 73, 0, 308, 130, u"");
        installing->Hide();
        installingStart = Make<TButton>(this, installing, 143, 102, 115, 25, u"Start Installation");
        installingStart->SetDefault(true);
        installingStart->SetEnabled(false);
        // The top of -1 and the anchors on all four sides put a negative coordinate into the
        // model; the geometry test compares it with the native window.
        setup = Make<TPanel>(this, this, 79, -1, 308, 130, u"");
        setup->SetAnchors(akLeft | akTop | akRight | akBottom);
        title = Make<TLabel>(this, setup, 21, 16, 69, 16, u"Setup Title");
        title->SetFont(TFont{u"Tahoma", -13, true, clWindowText});
        title->SetTransparent(true);
        // The caption keeps a bare carriage return; the text test expects the native static
        // control to hold exactly this string.
        message = Make<TLabel>(this, setup, 21, 44, 249, 26,
                               u"This will install the package above on your computer\rYou can cancel now by "
                               u"pressing the close button.");
        // With autosize off and word wrap on, the label stays at 249 by 26; the font and progress
        // tests depend on that fixed width.
        message->SetAutoSize(false);
        message->SetWordWrap(true);
        install = Make<TButton>(this, setup, 143, 102, 115, 25, u"Start Installation");
        install->SetDefault(true);
        close = Make<TButton>(this, setup, 45, 102, 75, 25, u"Close");
        nimbra = Make<TRadioButton>(this, setup, 92, 79, 93, 17, u" Nimbra18 IDE");
        kalvex = Make<TRadioButton>(this, setup, 187, 79, 82, 17, u" Kalvex IDE");
        // Explicit tab orders put both buttons before the radio buttons, the order
        // TabGoesThroughButtonsThenTheCheckedRadioButton checks.
        install->SetTabOrder(0);
        close->SetTabOrder(1);
        nimbra->SetTabOrder(2);
        kalvex->SetTabOrder(3);
        // Only the checked radio button of a group takes a tab stop, so checking this one makes it
        // the third tab item.
        nimbra->SetChecked(true);
    }
    TPanel *installing, *setup;
    TButton *installingStart, *install, *close;
    TLabel *title, *message;
    TRadioButton *nimbra, *kalvex;
};

class Win32Backend : public ::testing::Test {
protected:
    // Skips when DISPLAY is unset or empty, so these tests run only where a display is named.
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no display";
        app = std::make_unique<TApplication>();
        app->SetTitle(u"Orvik Packer");
        app->SetMainFormOnTaskBar(true);
        form = app->CreateForm<TSetupLikeForm>();
        // Pending messages are handled before any test inspects the native windows or the focus.
        form->Show();
        app->ProcessMessages();
    }
    // Delivers a key to the focused window through the message loop.
    void Key(WPARAM key) {
        // Asserts there is a focused window, because posting to a null handle would go to the
        // thread's queue rather than to a control.
        HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        PostMessageW(focus, WM_KEYDOWN, key, 0);
        // The lParam sets bits 30 and 31, the previous-state and transition flags that a real
        // key-up message carries.
        PostMessageW(focus, WM_KEYUP, key, 0xC0000000);
        app->ProcessMessages();
    }
    std::unique_ptr<TApplication> app;
    TSetupLikeForm* form = nullptr;
};

// The shell's icon and start calls may need COM on the window thread: the
// application has it ready, as a single-threaded apartment.
TEST_F(Win32Backend, ComIsReadyOnTheWindowThread) {
    // CoInitializeEx gives S_FALSE when the thread already has COM in the same apartment model;
    // S_OK would mean nothing had set it up. Each successful call, S_FALSE included, must be
    // balanced by CoUninitialize.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(again, S_FALSE) << "COM was not initialised yet";
    if (SUCCEEDED(again))
        CoUninitialize();
}

TEST_F(Win32Backend, FormHasDialogFrameClientSizeAndIsCentred) {
    HWND window = Window(form);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 382);
    EXPECT_EQ(client.bottom, 131);
    // A bsDialog form keeps the system menu (the close box) but has no sizing frame and no
    // minimise or maximise boxes.
    LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // WS_EX_APPWINDOW is the style expected from the main-form-on-taskbar setting made in SetUp.
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    RECT outer;
    GetWindowRect(window, &outer);
    // The centre is compared within one pixel because the integer halving of odd sizes can round
    // either way.
    EXPECT_NEAR((outer.left + outer.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_EQ(Text(window), L"Plugin Setup - App Name");
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(Win32Backend, EveryControlIsAChildWindowAtItsPlaceWithReadableText) {
    struct TCase {
        TControl* control;
        const wchar_t* className;
        const wchar_t* text;
    } cases[] = {
        {form->setup, L"OrvikPanel", L""},
        {form->title, L"Static", L"Setup Title"},
        {form->message, L"Static",
         L"This will install the package above on your computer\rYou can cancel now by pressing the close button."},
        {form->install, L"Button", L"Start Installation"},
        {form->close, L"Button", L"Close"},
        {form->nimbra, L"Button", L" Nimbra18 IDE"},
    };
    for (const auto& c : cases) {
        HWND window = Window(c.control);
        EXPECT_EQ(GetParent(window), Window(c.control->Parent()));
        // Class names are compared without case, as Win32 treats them.
        EXPECT_EQ(_wcsicmp(ClassName(window).c_str(), c.className), 0) << ClassName(window).c_str();
        EXPECT_EQ(Text(window), c.text);
        // Every native window must sit exactly where the model's bounds place it, including the
        // setup panel's top of -1.
        EXPECT_EQ(BoundsInParent(window), c.control->BoundsRect());
    }
    // Setting a caption after creation must reach the native window at once, with no message loop
    // run in between.
    form->setup->SetCaption(u"Panel text");
    EXPECT_EQ(Text(Window(form->setup)), L"Panel text");
    EXPECT_FALSE(IsWindowVisible(Window(form->installing)));
    EXPECT_FALSE(IsWindowEnabled(Window(form->installingStart)));
}

TEST_F(Win32Backend, FontsAndAutoSize) {
    LOGFONTW title = FontOf(Window(form->title));
    // The title's own font: height -13, bold (FW_BOLD) and the face name given in the constructor.
    EXPECT_EQ(title.lfHeight, -13);
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    EXPECT_STREQ(title.lfFaceName, L"Tahoma");
    LOGFONTW normal = FontOf(Window(form->close));
    EXPECT_EQ(normal.lfHeight, -11);
    EXPECT_EQ(normal.lfWeight, FW_NORMAL);
    // A transparent label is expected to carry WS_EX_TRANSPARENT.
    EXPECT_TRUE(GetWindowLongW(Window(form->title), GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    // The title sizes itself to its text; the fixed label keeps its size.
    const int before = form->title->Width();
    form->title->SetCaption(u"Example Library Files Install");
    // The autosizing title starts at 69 pixels wide and must grow for the longer caption, with the
    // native window following.
    EXPECT_GT(form->title->Width(), before);
    EXPECT_EQ(BoundsInParent(Window(form->title)), form->title->BoundsRect());
    form->message->SetCaption(u"x");
    EXPECT_EQ(form->message->Width(), 249);
    EXPECT_EQ(form->message->Height(), 26);
}

// The common controls' bar follows the model; a long path is shortened in
// its middle to what the label's font fits into the label.
TEST_F(Win32Backend, ProgressBarAndPathShortenedToTheLabelsFont) {
    auto* bar = Make<TProgressBar>(form, form->setup, 90, 18, 170, 13, u"");
    bar->SetMax(1000);
    bar->SetPosition(250);
    HWND barWindow = Window(bar);
    EXPECT_EQ(_wcsicmp(ClassName(barWindow).c_str(), PROGRESS_CLASSW), 0) << ClassName(barWindow).c_str();
    // PBM_GETRANGE with FALSE returns the upper limit of the range.
    EXPECT_EQ(SendMessageW(barWindow, PBM_GETRANGE, FALSE, 0), 1000);
    EXPECT_EQ(SendMessageW(barWindow, PBM_GETPOS, 0, 0), 250);
    // Lowering the maximum to 100 below the position of 250 must clamp the native position to 100.
    bar->SetMax(100);
    EXPECT_EQ(SendMessageW(barWindow, PBM_GETPOS, 0, 0), 100);

    const std::u16string path =
        u"C:\\Users\\Anna\\AppData\\Roaming\\Kalvex\\LibraryUser\\Graphics\\Shapes\\"
        u"Sources\\Library\\Example.chm";
    // The label is 249 pixels wide and uses the form's font, so the shortened path must fit that
    // width in that font.
    form->message->SetCaption(CompactPathFor(*form->message, path));
    const std::wstring shown = Text(Window(form->message));
    EXPECT_NE(shown.find(L"\\...\\"), std::wstring::npos) << shown;
    EXPECT_TRUE(shown.starts_with(L"C:\\Users\\")) << shown;
    EXPECT_TRUE(shown.ends_with(L"\\Example.chm")) << shown;
    HDC dc = GetDC(Window(form->message));
    // The label's own font is selected into the device context to measure the shown text as it is
    // drawn; the previous object is selected back before the context is released.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(Window(form->message), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(Window(form->message), dc);
    EXPECT_LE(size.cx, 249) << shown;
    // The shortened text must fit the 249 pixels but stay within 60 pixels of that width, so a
    // path cut far shorter than needed fails.
    EXPECT_GT(size.cx, 249 - 60) << "shortened far more than needed: " << shown;
}

TEST_F(Win32Backend, TabGoesThroughButtonsThenTheCheckedRadioButton) {
    HWND window = Window(form);
    // Passing a null control asks for the first tab stop in the dialog; tab order 0 makes it the
    // install button.
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    EXPECT_EQ(first, Window(form->install));
    HWND second = GetNextDlgTabItem(window, first, FALSE);
    EXPECT_EQ(second, Window(form->close));
    EXPECT_EQ(GetNextDlgTabItem(window, second, FALSE), Window(form->nimbra));
    // WS_GROUP on the first radio button starts the group; the unchecked second radio button gets
    // neither WS_GROUP nor WS_TABSTOP.
    EXPECT_TRUE(GetWindowLongW(Window(form->nimbra), GWL_STYLE) & WS_GROUP);
    EXPECT_FALSE(GetWindowLongW(Window(form->kalvex), GWL_STYLE) & WS_GROUP);
    EXPECT_FALSE(GetWindowLongW(Window(form->kalvex), GWL_STYLE) & WS_TABSTOP);

    // The default button holds the focus after the form is shown.
    EXPECT_EQ(GetFocus(), Window(form->install));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Window(form->close));
}

TEST_F(Win32Backend, ArrowKeysSwitchTheRadioGroupAndEnterPressesTheDefaultButton) {
    int radioClicks = 0, installs = 0;
    form->kalvex->OnClick = [&](TObject*) { ++radioClicks; };
    form->install->OnClick = [&](TObject*) { ++installs; };
    // From the checked radio button, Down moves the check to the next button of the group and
    // fires that button's OnClick once.
    SetFocus(Window(form->nimbra));
    Key(VK_DOWN);
    EXPECT_TRUE(form->kalvex->Checked());
    EXPECT_FALSE(form->nimbra->Checked());
    EXPECT_EQ(radioClicks, 1);
    // The native check state of the first radio button must be cleared too, not only the model's.
    EXPECT_EQ(SendMessageW(Window(form->nimbra), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Enter is pressed while the focus is on the radio button, so the default button, not the
    // focused control, takes the click.
    Key(VK_RETURN);
    EXPECT_EQ(installs, 1);
}

TEST_F(Win32Backend, DefaultButtonFollowsTheVisiblePanel) {
    HWND window = Window(form);
    // DM_GETDEFID packs DC_HASDEFID in the high word and the default button's control id in the
    // low word.
    LRESULT id = SendMessageW(window, DM_GETDEFID, 0, 0);
    EXPECT_EQ(HIWORD(id), DC_HASDEFID);
    EXPECT_EQ(LOWORD(id), GetDlgCtrlID(Window(form->install)));
    form->setup->Hide();
    form->installing->Show();
    // With the setup panel hidden, the only remaining default button is disabled, so the form
    // reports no default id at all.
    EXPECT_EQ(SendMessageW(window, DM_GETDEFID, 0, 0), 0);
    // The focus left the hidden panel.
    EXPECT_NE(GetFocus(), Window(form->install));
}

TEST_F(Win32Backend, PanelClickAndCloseBox) {
    int panelClicks = 0, closes = 0;
    form->setup->OnClick = [&](TObject*) { ++panelClicks; };
    form->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
    HWND panel = Window(form->setup);
    // A button-down and button-up pair at client point (5, 5) must count as one click on the
    // panel.
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(panel, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(panelClicks, 1);
    // Closing the form runs OnClose once and then terminates the application.
    SendMessageW(Window(form), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(app->Terminated());
}

// Run keeps the message loop going until the third tick calls Terminate; at 20 ms each that takes
// about 60 ms.
TEST_F(Win32Backend, TimerRunsInTheMessageLoop) {
    auto* timer = new TTimer(form);
    timer->SetInterval(20);
    int ticks = 0;
    timer->SetOnTimer([&](TObject*) {
        if (++ticks == 3)
            app->Terminate();
    });
    app->Run();
    EXPECT_EQ(ticks, 3);
}

// Answers the next message box from another thread: returns its caption,
// text and number of buttons.
struct TSeenBox {
    std::wstring caption, text;
    int buttons = 0;
};

// Polls every 20 ms, up to 500 times (about ten seconds), for a top-level dialog-class window
// ("#32770") with the given caption; if none appears, the thread ends and leaves seen unchanged.
// The caption pointer is captured by value, so it must stay valid for the thread's lifetime.
std::thread AnswerBox(const wchar_t* caption, TSeenBox& seen) {
    return std::thread([caption, &seen] {
        for (int i = 0; i < 500; ++i) {
            HWND box = FindWindowW(L"#32770", caption);
            if (box) {
                seen.caption = caption;
                wchar_t text[256] = {};
                // The box's message text is read from the dialog item with id 0xFFFF.
                GetDlgItemTextW(box, 0xFFFF, text, 256);
                seen.text = text;
                EnumChildWindows(
                    box,
                    [](HWND child, LPARAM count) {
                        wchar_t name[16] = {};
                        GetClassNameW(child, name, 16);
                        if (_wcsicmp(name, L"Button") == 0 && IsWindowVisible(child))
                            ++*reinterpret_cast<int*>(count);
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&seen.buttons));
                // Posting rather than sending keeps this thread from waiting on the thread that
                // runs the box; IDOK closes it as if OK had been pressed.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

TEST_F(Win32Backend, ErrorDialogAndErrorReportAreRealMessageBoxes) {
    TSeenBox dialog;
    std::thread answer = AnswerBox(L"Error", dialog);
    // MessageDlg blocks in the box's own loop until the helper thread answers, so the join comes
    // after it returns.
    EXPECT_EQ(MessageDlg(u"Extract error", mtError), mrOk);
    answer.join();
    EXPECT_EQ(dialog.text, L"Extract error");
    EXPECT_EQ(dialog.buttons, 1);

    TSeenBox report;
    // An exception thrown by an event handler is expected to surface as a message box captioned
    // with the application title, and with a full stop added to the exception's text.
    answer = AnswerBox(L"Orvik Packer", report);
    form->close->OnClick = [](TObject*) { throw EInOutError(u"Unable to create directory", 3); };
    form->close->Click();
    answer.join();
    EXPECT_EQ(report.text, L"Unable to create directory.");
}

TEST_F(Win32Backend, ResourcesIconsAndImageLists) {
    TIcon library = TIcon::FromResource(kLibraryIconResource);
    TPicture banner = TPicture::FromBitmapResource(kBannerResource);
    // The banner bitmap must load at its stored size of 164 by 314.
    EXPECT_EQ(banner.Width(), 164);
    EXPECT_EQ(banner.Height(), 314);
    // An unknown resource name throws instead of giving an empty icon.
    EXPECT_THROW(TIcon::FromResource(u"NO_SUCH_ICON"), Exception);

    TImageList list(nullptr);
    list.SetWidth(32);
    list.SetHeight(32);
    list.AddIcon(library);
    list.AddIcon(TIcon::FromResource(kDocumentIconResource));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The shell's icon for this test's own executable, looked up by its module path.
    TIcon shell(GetShellFileInfo(FromWide(self), kShgfiIcon).Icon);
    ASSERT_FALSE(shell.Empty());
    // AddIcon returns the new image's index; after two icons the third gets index 2.
    EXPECT_EQ(list.AddIcon(shell), 2);

    // The list is copied, its handle is replaced by an empty 32-bit masked list (initial size 0,
    // growing by 4), and the images are copied back from the saved list, which must keep all three
    // images at 32-bit depth.
    TImageList saved(nullptr);
    saved.Assign(list);
    list.SetHandle(TImageList::CreateHandle(32, 32, kIlcColor32 | kIlcMask, 0, 4));
    list.AddImages(saved);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ColorDepth(), 32);

    auto* image = new TImage(form);
    image->SetParent(form->setup);
    image->SetBounds(267, 7, 10, 10);
    image->SetAutoSize(true);
    image->SetPicture(TPicture::FromIcon(list.GetIcon(2)));
    // Autosize replaces the 10 by 10 bounds with the 32-pixel icon's size: 267 + 32 = 299 and 7 +
    // 32 = 39.
    EXPECT_EQ(BoundsInParent(Window(image)), (TRect{267, 7, 299, 39}));
    // Lets the new image window handle its pending messages before the test ends.
    app->ProcessMessages();
}

}  // namespace
}  // namespace orvik

#else

// Other platforms register one skipped test, so the suite still reports the backend.
TEST(Win32Backend, OnlyOnWindows) { GTEST_SKIP() << "the Win32 backend is built for Windows only"; }

#endif
