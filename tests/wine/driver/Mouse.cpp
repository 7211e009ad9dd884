#include "Mouse.h"

namespace driver {
namespace {

// The close box sits in the caption's top-right corner; the window itself
// tells which of its points belong to it.
bool FindCloseBox(HWND window, POINT& found) {
  RECT frame;
  GetWindowRect(window, &frame);
  for (LONG y = frame.top; y < frame.top + 40 && y < frame.bottom; y += 2)
    for (LONG x = frame.right - 1; x > frame.right - 60 && x > frame.left; x -= 2)
      if (SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
        found = POINT{x - 4, y + 4};  // inside, away from the box's edge
        return SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(found.x, found.y)) == HTCLOSE;
      }
  return false;
}

INPUT MouseInput(DWORD flags, POINT at) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(at.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(at.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

void ClickAt(POINT at) {
  INPUT move = MouseInput(0, at);
  SendInput(1, &move, sizeof(INPUT));
  Sleep(100);
  INPUT click[] = {MouseInput(MOUSEEVENTF_LEFTDOWN, at), MouseInput(MOUSEEVENTF_LEFTUP, at)};
  SendInput(2, click, sizeof(INPUT));
  Sleep(100);
}

}  // namespace

bool ClickCloseBox(HWND window) {
  POINT at;
  if (!FindCloseBox(window, at)) return false;
  ClickAt(at);
  return true;
}

void ClickCentre(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  ClickAt(POINT{(place.left + place.right) / 2, (place.top + place.bottom) / 2});
}

}  // namespace driver
