// Keyboard input as a user types it: keys go to the foreground window
// through the system's input queue.
#pragma once

#include <windows.h>

#include <string>

namespace driver {

// Makes `window` the foreground window and types the key combination, e.g.
// "Return", "Tab", "Shift+Tab", "Space", "Left", "Alt+F4". Returns false for
// an unknown key name.
bool PressKey(HWND window, const std::wstring& combination);

}  // namespace driver
