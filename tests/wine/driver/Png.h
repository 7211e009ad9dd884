// Minimal PNG writer for screenshots: 8-bit RGB, uncompressed deflate
// blocks. Keeps the driver free of image libraries; the files are small
// enough at window size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace driver {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // row by row, top first, 0x00RRGGBB

  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Returns false when the file cannot be written.
bool SavePng(const Picture& picture, const std::wstring& path);

}  // namespace driver
