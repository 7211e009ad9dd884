/*
 * Turns what the screen shows into Picture pixel buffers and compares them. DrawOffscreen owns the
 * GDI setup: it selects a screen-compatible bitmap into a memory DC, runs a drawing callback, and
 * then ReadPixels copies the bitmap out as top-down 32-bit pixels. CaptureScreen draws by copying
 * a screen rectangle, CaptureWindow passes it the window rectangle, and RenderFileIcon paints a
 * background and the shell icon instead. CountDifferentPixels compares two such pictures channel
 * by channel.
 */
#include "Capture.h"

#include <shellapi.h>

#include <cstdlib>

namespace driver {
namespace {

// Copies the bitmap selected into `dc` out as 0x00RRGGBB pixels.
Picture ReadPixels(HDC dc, HBITMAP bitmap, int width, int height) {
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(dc, bitmap, 0, height, picture.pixels.data(), &info, DIB_RGB_COLORS);
  // Only the colour bytes are kept, so pixels equal plain RRGGBB values, such as HasColour's,
  // whatever the fourth byte holds.
  for (auto& pixel : picture.pixels) pixel &= 0x00FFFFFF;
  return picture;
}

// Runs `draw` on a memory bitmap of the size and returns its pixels.
template <typename Draw>
Picture DrawOffscreen(int width, int height, Draw draw) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  draw(memory, screen);
  // The bitmap is deselected before GetDIBits reads it, which that call requires.
  SelectObject(memory, old);
  Picture picture = ReadPixels(memory, bitmap, width, height);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

}  // namespace

Picture CaptureScreen(const RECT& area) {
  int width = area.right - area.left, height = area.bottom - area.top;
  // An empty or inverted rectangle gives an empty picture with no pixels.
  if (width <= 0 || height <= 0) return {};
  return DrawOffscreen(width, height, [&](HDC memory, HDC screen) {
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  });
}

Picture CaptureWindow(HWND hwnd) {
  RECT area;
  GetWindowRect(hwnd, &area);
  return CaptureScreen(area);
}

Picture RenderFileIcon(const std::wstring& path, COLORREF background) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_ICON) || !info.hIcon) return {};
  const int size = 32;
  Picture picture = DrawOffscreen(size, size, [&](HDC memory, HDC) {
    RECT all{0, 0, size, size};
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, info.hIcon, size, size, 0, nullptr, DI_NORMAL);
  });
  // The icon handle returned by the shell is destroyed only after the drawing callback has used
  // it.
  DestroyIcon(info.hIcon);
  return picture;
}

int CountDifferentPixels(const Picture& a, const Picture& b, int tolerance) {
  // Pictures of different sizes count as wholly different: 32x32 against an empty picture gives
  // 1024.
  if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
  int different = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    // Shifts 0, 8 and 16 select blue, green and red, and a pixel counts once however many channels
    // differ. With tolerance 8, 0x102030 against 0x10203A differs by 10 in blue and is counted.
    for (int shift = 0; shift <= 16; shift += 8) {
      int delta = static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      if (std::abs(delta) > tolerance) {
        ++different;
        break;
      }
    }
  }
  return different;
}

}  // namespace driver
