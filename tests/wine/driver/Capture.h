// Pixels as the user sees them: a part of the screen, or a file's shell icon
// drawn the way a picture control draws it.
#pragma once

#include "Png.h"

#include <windows.h>

#include <string>

namespace driver {

// The screen area in screen coordinates.
Picture CaptureScreen(const RECT& area);
// A whole top-level window (caption and border included) or one control.
Picture CaptureWindow(HWND hwnd);

// The file's large shell icon drawn over a plain background; an empty
// picture when the shell has no icon for it.
Picture RenderFileIcon(const std::wstring& path, COLORREF background);

// Number of pixels whose colour differs by more than `tolerance` in any
// channel; pictures of different sizes differ everywhere.
int CountDifferentPixels(const Picture& a, const Picture& b, int tolerance);

}  // namespace driver
