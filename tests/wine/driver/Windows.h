// What the driver knows about the program under test: its top-level windows
// (found by the executable's file name), their child controls and each
// control's state, all read through standard window messages and calls that
// work across processes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

struct Control {
  HWND hwnd = nullptr;
  int depth = 0;  // 0 for a top-level window
  std::wstring className;
  std::wstring name;  // the program's own name for the control, when it tells
  std::wstring text;
  RECT place{};          // left, top, right, bottom relative to the parent's client area
  bool visible = false;  // shown, and every parent shown
  bool enabled = false;
  int checked = -1;  // BM_GETCHECK for check and radio buttons, else -1

  std::wstring Describe() const;
};

// Which process to drive: windows of processes whose executable file name
// equals this (case-insensitive); empty means every process.
void SetTargetExe(const std::wstring& fileName);

std::vector<HWND> TopLevelWindows();
// The visible top-level window that is not a dialog box, or null.
HWND MainWindow();
// A visible message box or other "#32770" dialog, or null.
HWND OpenDialog();

Control ReadControl(HWND hwnd, int depth);
// The window followed by all its descendants, parents before children.
std::vector<Control> ControlTree(HWND top);

// Selectors: a control name of the installer's window ("butInstall", see
// installer/SetupControlIds.h), "text=Close" (first visible
// control with that text), or "id=123". Looks in the main window and in any
// open dialog. Returns null when nothing matches.
HWND FindControl(const std::wstring& selector);

std::wstring WindowText(HWND hwnd);
std::wstring ClassOf(HWND hwnd);

}  // namespace driver
