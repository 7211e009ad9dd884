/*
 * Writes a Picture as an uncompressed 8-bit RGB PNG. Each row gets a zero filter byte, and the
 * rows are packed into stored deflate blocks inside a zlib stream that ends in an Adler-32
 * checksum. The file is the signature followed by IHDR, IDAT and IEND chunks, each closed by a
 * CRC-32 over its type and data. The whole file is built in memory and written in one call.
 */
#include "Png.h"

#include <cstdio>

namespace driver {
namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // A bitwise CRC with no lookup table: `0u - (crc & 1)` is all ones only when the low bit is
    // set, so the constant is XORed in only then.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  // The CRC starts after the length field, so it covers the type and data but not the length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// Filter byte 0 then R, G, B for each row.
std::vector<uint8_t> RawRows(const Picture& picture) {
  std::vector<uint8_t> raw;
  // Each row takes 1 + 3 × width bytes; a 100x50 picture needs 50 × 301 = 15050.
  raw.reserve(static_cast<size_t>(picture.height) * (1 + 3 * picture.width));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < picture.width; ++x) {
      uint32_t rgb = picture.At(x, y);
      raw.push_back(static_cast<uint8_t>(rgb >> 16));
      raw.push_back(static_cast<uint8_t>(rgb >> 8));
      raw.push_back(static_cast<uint8_t>(rgb));
    }
  }
  return raw;
}

// zlib stream made of stored deflate blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t offset = 0;
  do {
    // A stored block holds at most 65535 bytes. 150000 raw bytes become blocks of 65535, 65535 and
    // 18930, and only the last one is flagged final. Because of the do-while, empty input still
    // yields one empty final block.
    size_t length = std::min<size_t>(raw.size() - offset, 65535);
    bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    // A stored block's header carries the length followed by its one's complement, both
    // little-endian.
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
    offset += length;
  } while (offset < raw.size());
  PutBigEndian(out, Adler32(raw));
  return out;
}

}  // namespace

bool SavePng(const Picture& picture, const std::wstring& path) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(picture.width));
  PutBigEndian(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", StoredZlib(RawRows(picture)));
  PutChunk(file, "IEND", {});
  FILE* stream = _wfopen(path.c_str(), L"wb");
  if (!stream) return false;
  bool written = fwrite(file.data(), 1, file.size(), stream) == file.size();
  // A failed close also counts as failure, even when every byte was handed to fwrite.
  return fclose(stream) == 0 && written;
}

}  // namespace driver
