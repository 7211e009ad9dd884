/*
 * Finds and reads the windows of the program under test from outside its process. TopLevelWindows
 * keeps only those EnumWindows windows whose process executable matches the name set by
 * SetTargetExe. MainWindow and OpenDialog pick the first visible captioned non-dialog window, or
 * the first visible "#32770" dialog, from that list. ControlTree walks the children depth first
 * through ReadControl, and FindControl resolves a selector in the main window and then in the
 * dialog.
 */
#include "Windows.h"

#include "Text.h"
#include "installer/SetupControlIds.h"

#include <commctrl.h>

#include <cwctype>

namespace driver {
namespace {

// Shared by every lookup; left empty, it matches windows of every process.
std::wstring targetExe;

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Returns empty when the process cannot be opened or queried.
std::wstring ExeFileNameOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return {};
  wchar_t path[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  std::wstring result;
  if (QueryFullProcessImageNameW(process, 0, path, &size)) {
    result.assign(path, size);
    // Only the part after the last slash or backslash is kept; with no separator, npos + 1 wraps
    // to 0 and the whole path is kept.
    result = result.substr(result.find_last_of(L"\\/") + 1);
  }
  CloseHandle(process);
  return result;
}

// Both names are lower-cased, so "Setup.EXE" matches "setup.exe".
bool BelongsToTarget(HWND hwnd) { return targetExe.empty() || Lower(ExeFileNameOf(hwnd)) == Lower(targetExe); }

BOOL CALLBACK CollectTopLevel(HWND hwnd, LPARAM list) {
  if (BelongsToTarget(hwnd)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
  // Returning TRUE keeps the enumeration going through all windows.
  return TRUE;
}

bool IsDialogBox(HWND hwnd) { return ClassOf(hwnd) == L"#32770"; }

void CollectDescendants(HWND parent, std::vector<HWND>& found) {
  // Depth first: each child comes right before its own descendants, and siblings follow
  // GW_HWNDNEXT order.
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    found.push_back(child);
    CollectDescendants(child, found);
  }
}

// The installer gives each control of its window a fixed ID from its own
// table; dialog boxes are not named.
std::wstring ControlNameOf(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  // The top window itself and every control inside a dialog box get no name.
  if (top == hwnd || IsDialogBox(top)) return {};
  const int id = GetDlgCtrlID(hwnd);
  for (const auto& control : orvik::installer::kSetupControlIds) {
    // The name is converted by widening each code unit on its own.
    if (control.Id == id) return std::wstring(control.Name.begin(), control.Name.end());
  }
  return {};
}

// The descendant of `top` with this control ID.
HWND ControlWithId(HWND top, int id) {
  std::vector<HWND> controls;
  CollectDescendants(top, controls);
  for (HWND control : controls) {
    // When several descendants share an ID, the first in depth-first order wins.
    if (GetDlgCtrlID(control) == id) return control;
  }
  return nullptr;
}

HWND FindIn(HWND top, const std::wstring& selector) {
  // `rfind(prefix, 0) == 0` is a prefix test. A text selector matches only visible controls whose
  // whole text equals what follows "text=".
  if (selector.rfind(L"text=", 0) == 0) {
    std::vector<HWND> controls;
    CollectDescendants(top, controls);
    for (HWND control : controls) {
      if (IsWindowVisible(control) && WindowText(control) == selector.substr(5)) return control;
    }
    return nullptr;
  }
  // _wtoi gives 0 for a non-numeric ID, and the search then runs for ID 0.
  if (selector.rfind(L"id=", 0) == 0) return ControlWithId(top, _wtoi(selector.c_str() + 3));
  // Installer names apply only to the installer's own window, never to a dialog box.
  if (IsDialogBox(top)) return nullptr;
  const int id = orvik::installer::SetupControlId(std::u16string(selector.begin(), selector.end()));
  // An ID of 0 marks a name the installer's table does not know.
  return id == 0 ? nullptr : ControlWithId(top, id);
}

int CheckStateOf(HWND hwnd) {
  if (Lower(ClassOf(hwnd)) != L"button") return -1;
  LONG type = GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
  bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                   type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
  if (!checkable) return -1;
  DWORD_PTR state = 0;
  // A hung or unresponsive window leaves `state` at 0, so it reads as unchecked instead of
  // blocking.
  SendMessageTimeoutW(hwnd, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
  return static_cast<int>(state);
}

RECT PlaceInParent(HWND hwnd) {
  RECT rect;
  GetWindowRect(hwnd, &rect);
  HWND parent = GetAncestor(hwnd, GA_PARENT);
  // GetWindowRect gives screen coordinates; these are mapped into the parent's client area, while
  // a top-level window keeps its screen coordinates.
  if (parent && parent != GetDesktopWindow()) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void AddChildren(HWND parent, int depth, std::vector<Control>& tree) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    tree.push_back(ReadControl(child, depth));
    AddChildren(child, depth + 1, tree);
  }
}

// A progress bar has no text of its own: "position of maximum" stands for it.
std::wstring ProgressOf(HWND hwnd) {
  const LRESULT position = SendMessageW(hwnd, PBM_GETPOS, 0, 0);
  // With FALSE, PBM_GETRANGE returns the upper limit, so a bar at 40 of 100 reads "40 of 100".
  const LRESULT maximum = SendMessageW(hwnd, PBM_GETRANGE, FALSE, 0);
  return std::to_wstring(position) + L" of " + std::to_wstring(maximum);
}

}  // namespace

void SetTargetExe(const std::wstring& fileName) { targetExe = fileName; }

std::wstring WindowText(HWND hwnd) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
  // One extra character leaves room for the terminating null that WM_GETTEXT writes. Resizing to
  // the count actually copied drops the null and any text that shrank meanwhile.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                      &copied);
  text.resize(copied);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256];
  // On failure GetClassNameW returns 0, which gives an empty class name.
  int length = GetClassNameW(hwnd, name, 256);
  return std::wstring(name, length);
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

HWND MainWindow() {
  for (HWND hwnd : TopLevelWindows()) {
    // WS_CAPTION spans two style bits, so the test requires both of them to be set.
    if (IsWindowVisible(hwnd) && !IsDialogBox(hwnd) && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
      return hwnd;
    }
  }
  return nullptr;
}

HWND OpenDialog() {
  for (HWND hwnd : TopLevelWindows()) {
    if (IsWindowVisible(hwnd) && IsDialogBox(hwnd)) return hwnd;
  }
  return nullptr;
}

Control ReadControl(HWND hwnd, int depth) {
  Control control;
  control.hwnd = hwnd;
  control.depth = depth;
  control.className = ClassOf(hwnd);
  control.name = ControlNameOf(hwnd);
  // A progress bar's text is replaced by its position and range.
  control.text = _wcsicmp(control.className.c_str(), PROGRESS_CLASSW) == 0 ? ProgressOf(hwnd) : WindowText(hwnd);
  control.place = PlaceInParent(hwnd);
  control.visible = IsWindowVisible(hwnd);
  control.enabled = IsWindowEnabled(hwnd);
  control.checked = CheckStateOf(hwnd);
  return control;
}

std::vector<Control> ControlTree(HWND top) {
  std::vector<Control> tree;
  if (!top) return tree;
  tree.push_back(ReadControl(top, 0));
  AddChildren(top, 1, tree);
  return tree;
}

HWND FindControl(const std::wstring& selector) {
  // The main window is searched first, so its match wins over one in an open dialog.
  for (HWND top : {MainWindow(), OpenDialog()}) {
    HWND found = top ? FindIn(top, selector) : nullptr;
    if (found) return found;
  }
  return nullptr;
}

std::wstring Control::Describe() const {
  // The description is indented two spaces per tree level.
  std::wstring line(static_cast<size_t>(depth) * 2, L' ');
  line += (name.empty() ? L"-" : name) + L" " + className;
  line += L" [" + std::to_wstring(place.left) + L"," + std::to_wstring(place.top) + L" " +
          std::to_wstring(place.right - place.left) + L"x" + std::to_wstring(place.bottom - place.top) + L"]";
  line += visible ? L" visible" : L" hidden";
  line += enabled ? L" enabled" : L" disabled";
  // Only BST_CHECKED reads as "checked"; an indeterminate three-state button prints "unchecked".
  if (checked >= 0) line += checked == BST_CHECKED ? L" checked" : L" unchecked";
  line += L" \"" + Escape(text) + L"\"";
  return line;
}

}  // namespace driver
