/*
 * Carries out the driver's commands against the program's windows. Each command finds windows
 * through MainWindow, OpenDialog and FindControl and reads them with ReadControl. It polls through
 * WaitFor, which is bounded by the shared timeoutMs, prints what it saw, and returns 0, 1 (Fail)
 * or 2 (wrong use). RunCommand looks the first word up in kCommands, checks the argument count and
 * dispatches. Script feeds each line of a file back through RunCommand and stops at the first
 * non-zero status. SetTimeoutSeconds must run before the commands whose waits it should govern.
 */
#include "Commands.h"

#include "Capture.h"
#include "Keyboard.h"
#include "Mouse.h"
#include "Text.h"
#include "TextFit.h"
#include "Windows.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace driver {
namespace {

// Shared by every wait in this file; it starts at 15 seconds and is replaced by SetTimeoutSeconds.
DWORD timeoutMs = 15000;

// Polls `done` every 100 ms until it holds or the time-out passes.
bool WaitFor(const std::function<bool()>& done) {
  // The DWORD subtraction keeps the elapsed time right across a tick-count wrap, and done is tried
  // once even with a zero time-out.
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(100);
  }
}

// Status 1 is the "check failed or timed out" exit status, and it is returned after the message is
// printed.
int Fail(const std::wstring& message) {
  PrintError(message);
  return 1;
}

std::wstring StateWords(const Control& control) {
  std::wstring words = control.visible ? L"visible" : L"hidden";
  words += control.enabled ? L" enabled" : L" disabled";
  // A negative checked value leaves the words at two. Any non-negative value other than
  // BST_CHECKED reads as unchecked, so a visible, disabled, checked box gives "visible disabled
  // checked".
  if (control.checked >= 0) words += control.checked == BST_CHECKED ? L" checked" : L" unchecked";
  return words;
}

// Declared ahead because OpenDialogNote, above its definition, uses it.
std::wstring DialogMessage(HWND dialog);

// What stands in the way when a control never shows: an open message box,
// such as the program's error report.
std::wstring OpenDialogNote() {
  HWND dialog = OpenDialog();
  if (!dialog) return {};
  // It starts with "; " so that it can be appended to a time-out message, and it is empty when no
  // dialog is open.
  return L"; a dialog is open: \"" + Escape(WindowText(dialog)) + L"\" \"" + Escape(DialogMessage(dialog)) + L"\"";
}

// Waits until the selector finds a control for which `ready` holds; reports
// the last state seen on a time-out.
int WithControl(const std::wstring& selector, const std::wstring& expectation,
                const std::function<bool(const Control&)>& ready, const std::function<int(const Control&)>& action) {
  // Holds the state from the latest poll, so a time-out reports what the control last looked like.
  Control last;
  bool found = false;
  bool ok = WaitFor([&] {
    HWND hwnd = FindControl(selector);
    if (!hwnd) return false;
    found = true;
    last = ReadControl(hwnd, 1);
    return ready(last);
  });
  // The action gets the snapshot that satisfied ready; it is not read again.
  if (ok) return action(last);
  // found tells a selector that never matched apart from a control that matched but never reached
  // the expected state.
  if (!found) {
    return Fail(L"timed out: no control " + selector + L" (waiting for " + expectation + L")" + OpenDialogNote());
  }
  return Fail(L"timed out: " + selector + L" is " + StateWords(last) + L" \"" + Escape(last.text) + L"\", expected " +
              expectation);
}

int Done(const Control&) { return 0; }

int List(const Arguments&) {
  // Both trees are printed, the main window's first, then the open dialog's.
  HWND main = MainWindow(), dialog = OpenDialog();
  if (!main && !dialog) return Fail(L"no window of the program is open");
  for (HWND top : {main, dialog}) {
    for (const Control& control : ControlTree(top)) PrintLine(control.Describe());
  }
  return 0;
}

int Window(const Arguments&) {
  HWND main = nullptr;
  // The assignment inside the predicate keeps the handle that ended the wait.
  if (!WaitFor([&] { return (main = MainWindow()) != nullptr; })) return Fail(L"timed out: no main window");
  RECT client, frame;
  GetClientRect(main, &client);
  GetWindowRect(main, &frame);
  LONG style = GetWindowLongW(main, GWL_STYLE);
  auto yesNo = [&](LONG flag) { return std::wstring((style & flag) ? L"yes" : L"no"); };
  PrintLine(L"caption \"" + Escape(WindowText(main)) + L"\"");
  // The client rectangle starts at 0,0, so its right and bottom edges are the width and height.
  PrintLine(L"client " + std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom));
  PrintLine(L"frame " + std::to_wstring(frame.left) + L"," + std::to_wstring(frame.top) + L" " +
            std::to_wstring(frame.right - frame.left) + L"x" + std::to_wstring(frame.bottom - frame.top));
  PrintLine(L"screen " + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L"x" +
            std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
  PrintLine(L"sizable " + yesNo(WS_THICKFRAME) + L" minimize-box " + yesNo(WS_MINIMIZEBOX) + L" maximize-box " +
            yesNo(WS_MAXIMIZEBOX) + L" close-box " + yesNo(WS_SYSMENU));
  return 0;
}

int Get(const Arguments& args) {
  return WithControl(
      args[0], L"present", [](const Control&) { return true; },
      [](const Control& control) {
        PrintLine(Escape(control.text));
        return 0;
      });
}

int State(const Arguments& args) {
  return WithControl(
      args[0], L"present", [](const Control&) { return true; },
      [](const Control& control) {
        PrintLine(StateWords(control));
        return 0;
      });
}

int WaitText(const Arguments& args) {
  // The wait compares the unescaped text, but messages quote the argument as typed, escapes
  // included.
  std::wstring expected = Unescape(args[1]);
  return WithControl(
      args[0], L"\"" + args[1] + L"\"", [&](const Control& c) { return c.text == expected; }, Done);
}

int WaitState(const Arguments& args) {
  // The argument must equal StateWords exactly, in order, e.g. "visible enabled unchecked" for a
  // check box.
  return WithControl(
      args[0], args[1], [&](const Control& c) { return StateWords(c) == args[1]; }, Done);
}

int WaitCaption(const Arguments& args) {
  std::wstring expected = Unescape(args[0]), last;
  bool shown = WaitFor([&] {
    HWND main = MainWindow();
    // last keeps the most recent caption for the failure message.
    return main && (last = WindowText(main)) == expected;
  });
  return shown ? 0 : Fail(L"timed out: the caption is \"" + Escape(last) + L"\", expected \"" + args[0] + L"\"");
}

int WaitVisible(const Arguments& args) {
  return WithControl(
      args[0], L"visible", [](const Control& c) { return c.visible; }, Done);
}

int WaitHidden(const Arguments& args) {
  HWND hwnd = nullptr;
  bool hidden = WaitFor([&] {
    hwnd = FindControl(args[0]);
    // A control that no longer exists counts as hidden.
    return !hwnd || !IsWindowVisible(hwnd);
  });
  return hidden ? 0 : Fail(L"timed out: " + args[0] + L" is still visible");
}

int Click(const Arguments& args) {
  return WithControl(
      args[0], L"visible and enabled", [](const Control& c) { return c.visible && c.enabled; },
      [](const Control& control) {
        // Posted, not sent: the click may open a modal dialog that
        // this driver must be free to answer.
        PostMessageW(control.hwnd, BM_CLICK, 0, 0);
        // The command succeeds once the message is posted, without waiting for the click to take
        // effect.
        return 0;
      });
}

int MouseClick(const Arguments& args) {
  return WithControl(
      args[0], L"visible", [](const Control& c) { return c.visible; },
      [](const Control& control) {
        // The click only needs the control visible, so this also reaches disabled controls.
        ClickCentre(control.hwnd);
        return 0;
      });
}

int Select(const Arguments& args) {
  // A failed click ends here with its status; otherwise the radio button must also become checked.
  if (int status = Click(args)) return status;
  return WithControl(
      args[0], L"checked", [](const Control& c) { return c.checked == BST_CHECKED; }, Done);
}

int Close(const Arguments&) {
  HWND main = MainWindow();
  if (!main) return Fail(L"no main window to close");
  // WM_CLOSE is posted and the command returns at once; wait-gone checks that the windows really
  // went.
  PostMessageW(main, WM_CLOSE, 0, 0);
  return 0;
}

int CloseBox(const Arguments&) {
  HWND main = MainWindow();
  if (!main) return Fail(L"no main window to close");
  // It fails when ClickCloseBox finds no close box to click.
  return ClickCloseBox(main) ? 0 : Fail(L"the main window shows no close box");
}

// The message of a message box or task dialog: its non-empty static texts.
std::wstring DialogMessage(HWND dialog) {
  std::wstring message;
  for (const Control& control : ControlTree(dialog)) {
    // Depth 0 is the dialog itself. Only child Static controls (class compared without case) with
    // some text count, joined by newlines.
    if (control.depth == 0 || _wcsicmp(control.className.c_str(), L"Static") || control.text.empty()) continue;
    if (!message.empty()) message += L"\n";
    message += control.text;
  }
  return message;
}

// Waits until a dialog shows the expected caption and text: the dialog just
// answered can linger for a moment, empty, while it is destroyed, and a new
// one may still be creating its controls.
int WaitDialog(const Arguments& args) {
  HWND dialog = nullptr;
  std::wstring caption, message;
  const bool shown = WaitFor([&] {
    // dialog holds the latest poll's result, so after a time-out it is null only if no dialog was
    // open at the last look.
    if (!(dialog = OpenDialog())) return false;
    caption = WindowText(dialog);
    message = DialogMessage(dialog);
    // A missing argument passes its check, so with no arguments the first dialog found ends the
    // wait.
    return (args.size() < 1 || caption == Unescape(args[0])) && (args.size() < 2 || message == Unescape(args[1]));
  });
  if (!dialog) return Fail(L"timed out: no dialog appeared");
  if (args.empty()) {
    Sleep(200);  // nothing to wait for: let the dialog finish creating its controls
    caption = WindowText(dialog), message = DialogMessage(dialog);
  }
  PrintLine(L"caption \"" + Escape(caption) + L"\"");
  PrintLine(L"text \"" + Escape(message) + L"\"");
  if (shown) return 0;
  // When the caption matched, the mismatch is in the text, which is only checked when two
  // arguments were given.
  if (args.size() > 0 && caption != Unescape(args[0])) return Fail(L"dialog caption differs from \"" + args[0] + L"\"");
  return Fail(L"dialog text differs from \"" + args[1] + L"\"");
}

int Press(const Arguments& args) {
  // With no argument the button labelled OK is pressed; a given label is unescaped first.
  std::wstring label = args.empty() ? L"OK" : Unescape(args[0]);
  HWND dialog = nullptr, button = nullptr;
  bool found = WaitFor([&] {
    if (!(dialog = OpenDialog())) return false;
    for (const Control& control : ControlTree(dialog)) {
      // Only visible child controls count, and when several match the last one in the tree wins.
      if (control.depth > 0 && control.text == label && control.visible) button = control.hwnd;
    }
    return button != nullptr;
  });
  if (!found) return Fail(L"timed out: no dialog with a button \"" + label + L"\"");
  // The dialog gets the BN_CLICKED notification the button itself would send. It is posted, so the
  // driver is not blocked if the dialog closes or opens another.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return 0;
}

int WaitNoDialog(const Arguments&) {
  return WaitFor([] { return OpenDialog() == nullptr; }) ? 0 : Fail(L"timed out: a dialog is still open");
}

HWND ForegroundTarget() {
  HWND dialog = OpenDialog();
  // An open dialog is preferred, since it is the one receiving input.
  return dialog ? dialog : MainWindow();
}

int Key(const Arguments& args) {
  HWND window = ForegroundTarget();
  if (!window) return Fail(L"no window to type into");
  for (const auto& key : args) {
    // Keys are pressed in order; an unknown key stops with status 2 after the earlier keys were
    // already sent.
    if (!PressKey(window, key)) {
      PrintError(L"unknown key " + key);
      return 2;
    }
  }
  return 0;
}

int Focus(const Arguments&) {
  HWND window = ForegroundTarget();
  if (!window) return Fail(L"no window of the program is open");
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // The focus is read from the GUI state of the thread that owns the target window.
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
  if (!info.hwndFocus) return Fail(L"no control has the focus");
  PrintLine(ReadControl(info.hwndFocus, 0).Describe());
  return 0;
}

int Screenshot(const Arguments& args) {
  // With a selector, the control is looked up once, with no waiting.
  HWND hwnd = args.size() > 1 ? FindControl(args[1]) : ForegroundTarget();
  if (!hwnd) return Fail(L"nothing to capture");
  Sleep(200);  // let the last change paint
  if (!SavePng(CaptureWindow(hwnd), args[0])) return Fail(L"cannot write " + args[0]);
  return 0;
}

// The picture control must show exactly the file's shell icon: its top-left
// 32 x 32 pixels against the icon drawn on the window's background colour.
int IconMatches(const Arguments& args) {
  return WithControl(
      args[0], L"visible", [](const Control& c) { return c.visible; },
      [&](const Control& control) {
        RECT area;
        GetWindowRect(control.hwnd, &area);
        // Only the top-left 32x32 pixels of the control are compared, the size RenderFileIcon
        // draws.
        area.right = area.left + 32;
        area.bottom = area.top + 32;
        // The icon is drawn on COLOR_BTNFACE, taken to be the background the picture control shows
        // around the icon.
        Picture expected = RenderFileIcon(args[1], GetSysColor(COLOR_BTNFACE));
        if (expected.pixels.empty()) return Fail(L"the shell has no icon for " + args[1]);
        // A panel that has just been shown may not have painted yet: look again
        // for up to two seconds before judging.
        Picture shown = CaptureScreen(area);
        int differences = CountDifferentPixels(shown, expected, 8);
        // Up to 20 further looks 100 ms apart; it stops as soon as 10 or fewer of the 1024 pixels
        // differ by more than 8 in any channel.
        for (int tries = 0; differences > 10 && tries < 20; ++tries) {
          Sleep(100);
          shown = CaptureScreen(area);
          differences = CountDifferentPixels(shown, expected, 8);
        }
        // A picture filled with the top-left pixel: matching it everywhere means the area is one
        // flat colour.
        Picture blank{32, 32, std::vector<uint32_t>(32 * 32, shown.At(0, 0))};
        PrintLine(L"pixels different: " + std::to_wstring(differences) + L" of 1024");
        if (CountDifferentPixels(shown, blank, 8) == 0) return Fail(L"the picture control shows nothing");
        return differences <= 10 ? 0 : Fail(L"the picture control shows another picture");
      });
}

// Some text or drawing of the control is in exactly this colour, e.g. a
// label's red font.
int HasColour(const Arguments& args) {
  // The argument is read as hex, so "FF0000" becomes 0xFF0000, the form ReadPixels produces. Text
  // that is not hex reads as 0, that is black.
  uint32_t colour = static_cast<uint32_t>(wcstoul(args[1].c_str(), nullptr, 16));
  return WithControl(
      args[0], L"visible", [](const Control& c) { return c.visible; },
      [&](const Control& control) {
        Picture shown = CaptureWindow(control.hwnd);
        for (uint32_t pixel : shown.pixels) {
          // Exact equality with no tolerance: one pixel of precisely this colour anywhere in the
          // window suffices.
          if (pixel == colour) return 0;
        }
        return Fail(args[0] + L" shows no pixel of colour " + args[1]);
      });
}

int TextFits(const Arguments& args) {
  HWND main = MainWindow();
  if (!main) return Fail(L"no main window");
  // The arguments are passed on as the texts TextFitProblems should treat as titles, and every
  // problem found is printed before the status is returned.
  std::vector<std::wstring> problems = TextFitProblems(main, args);
  for (const auto& problem : problems) PrintError(problem);
  return problems.empty() ? 0 : 1;
}

int FileIcon(const Arguments& args) {
  Picture icon = RenderFileIcon(args[0], GetSysColor(COLOR_BTNFACE));
  if (icon.pixels.empty()) return Fail(L"the shell has no icon for " + args[0]);
  return SavePng(icon, args[1]) ? 0 : Fail(L"cannot write " + args[1]);
}

int WaitGone(const Arguments&) {
  bool gone = WaitFor([] {
    for (HWND hwnd : TopLevelWindows()) {
      // Any visible top-level window of the program keeps the wait going.
      if (IsWindowVisible(hwnd)) return false;
    }
    return true;
  });
  return gone ? 0 : Fail(L"timed out: the program still shows a window");
}

// Declared ahead because kCommands names it and it in turn calls RunCommand.
int Script(const Arguments& args);

// One table entry: the allowed range of arguments after the command word, the usage line, and the
// handler.
struct Command {
  size_t minArgs;
  size_t maxArgs;
  const wchar_t* usage;
  int (*run)(const Arguments&);
};

// The std::map keeps the names sorted, so PrintUsage lists them alphabetically; a maximum of 99
// leaves the count practically open.
const std::map<std::wstring, Command> kCommands = {
    {L"list", {0, 0, L"list                      every control: name class [x,y wxh] state \"text\"", List}},
    {L"window", {0, 0, L"window                    caption, client size, frame and border of the main window", Window}},
    {L"get", {1, 1, L"get SEL                   the control's text", Get}},
    {L"state", {1, 1, L"state SEL                 visible|hidden enabled|disabled [checked|unchecked]", State}},
    {L"wait-text", {2, 2, L"wait-text SEL TEXT        until the control shows TEXT", WaitText}},
    {L"wait-state",
     {2, 2, L"wait-state SEL WORDS       until state prints WORDS, e.g. \"visible disabled\"", WaitState}},
    {L"wait-caption", {1, 1, L"wait-caption TEXT         until the main window's caption is TEXT", WaitCaption}},
    {L"wait-visible", {1, 1, L"wait-visible SEL          until the control is shown", WaitVisible}},
    {L"wait-hidden", {1, 1, L"wait-hidden SEL           until the control is hidden or gone", WaitHidden}},
    {L"click", {1, 1, L"click SEL                 click a visible, enabled button", Click}},
    {L"mouse-click",
     {1, 1, L"mouse-click SEL           click a visible control with the mouse, enabled or not", MouseClick}},
    {L"select", {1, 1, L"select SEL                click a radio button and wait until it is checked", Select}},
    {L"close", {0, 0, L"close                     send WM_CLOSE to the main window", Close}},
    {L"close-box", {0, 0, L"close-box                 click the caption's close box with the mouse", CloseBox}},
    {L"wait-dialog",
     {0, 2, L"wait-dialog [CAPTION [TEXT]]  until a message box opens; prints and checks it", WaitDialog}},
    {L"press", {0, 1, L"press [BUTTON]            press a dialog button (default OK)", Press}},
    {L"wait-no-dialog", {0, 0, L"wait-no-dialog            until no dialog is open", WaitNoDialog}},
    {L"key", {1, 99, L"key KEY...                type keys: Return Tab Shift+Tab Space Left Right Alt+F4", Key}},
    {L"focus", {0, 0, L"focus                     the control that has the keyboard focus", Focus}},
    {L"screenshot",
     {1, 2, L"screenshot FILE.png [SEL] the window (or one control) as the screen shows it", Screenshot}},
    {L"icon-matches", {2, 2, L"icon-matches SEL FILE     the picture control shows FILE's shell icon", IconMatches}},
    {L"has-colour", {2, 2, L"has-colour SEL RRGGBB      the control shows some pixels of this colour", HasColour}},
    {L"text-fits",
     {0, 99, L"text-fits [TITLE...]      visible labels show their texts whole and apart (Tahoma -11, TITLEs -13 bold)",
      TextFits}},
    {L"file-icon",
     {2, 2, L"file-icon FILE OUT.png     FILE's shell icon as a picture control would show it", FileIcon}},
    {L"wait-gone", {0, 0, L"wait-gone                 until the program shows no window", WaitGone}},
    {L"script", {1, 1, L"script FILE               run one command per line (# comments)", Script}},
};

// Splits a script line into words; double quotes group, backslash escapes
// stay for Unescape.
Arguments SplitLine(const std::wstring& line) {
  Arguments words;
  std::wstring word;
  bool quoted = false, inWord = false;
  for (wchar_t c : line) {
    // A quote toggles grouping and is dropped, but still marks a word, so "" yields an empty
    // argument and name "a b" yields the two words name and a b.
    if (c == L'"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == L' ' || c == L'\t')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no trailing blank to end it.
  if (inWord) words.push_back(word);
  return words;
}

int Script(const Arguments& args) {
  std::ifstream file(args[0].c_str());
  if (!file) return Fail(L"cannot read " + args[0]);
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    // A trailing carriage return from CRLF files is removed before splitting.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Arguments words = SplitLine(FromUtf8(line));
    // Blank lines and lines whose first word starts with # are skipped without being echoed.
    if (words.empty() || words[0][0] == L'#') continue;
    PrintLine(L"> " + FromUtf8(line));
    // Each command runs as if typed, including a nested script; the first failure is reported with
    // the file name and line number and ends the script with that status.
    if (int status = RunCommand(words)) {
      PrintError(args[0] + L":" + std::to_wstring(number) + L": failed");
      return status;
    }
  }
  return 0;
}

}  // namespace

// Fractions are kept to the millisecond: 2.5 gives 2500 ms.
void SetTimeoutSeconds(double seconds) { timeoutMs = static_cast<DWORD>(seconds * 1000); }

int RunCommand(const Arguments& words) {
  // An empty command line looks up the empty name, which no entry has, so it gets the usage text.
  auto command = kCommands.find(words.empty() ? L"" : words[0]);
  if (command == kCommands.end()) {
    PrintUsage();
    return 2;
  }
  Arguments args(words.begin() + 1, words.end());
  // Too few or too many arguments print the command's own usage line with status 2, and the
  // handler does not run.
  if (args.size() < command->second.minArgs || args.size() > command->second.maxArgs) {
    PrintError(L"usage: " + std::wstring(command->second.usage));
    return 2;
  }
  return command->second.run(args);
}

void PrintUsage() {
  PrintError(L"usage: orvik-driver [--exe NAME.exe] [--timeout SECONDS] COMMAND [ARGS]");
  PrintError(L"Drives the windows of the program NAME.exe (default: $ORVIK_DRIVER_EXE) through window messages.");
  PrintError(L"SEL is a control name, text=TEXT or id=N; texts use \\r \\n \\t \\\\ escapes.");
  // Each entry contributes its usage line, indented, after the general lines.
  for (const auto& entry : kCommands) PrintError(L"  " + std::wstring(entry.second.usage));
}

}  // namespace driver
