// Real mouse input, as a user's hand gives it: the system routes it to
// whatever lies under the pointer.
#pragma once

#include <windows.h>

namespace driver {

// Clicks the left button on the caption's close box of `window`; false when
// the window has no close box on screen.
bool ClickCloseBox(HWND window);
// Clicks the left button at the centre of `control` as the screen shows it,
// whatever the control's state (a disabled button must ignore it).
void ClickCentre(HWND control);

}  // namespace driver
