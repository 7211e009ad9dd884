// Little-endian fields of Windows file formats, in byte strings.
#pragma once

#include <cstdint>
#include <string>

namespace orvik::pack {

// `width` bytes (up to 4) at `at`; the caller has checked the bounds.
inline uint32_t GetLe(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

inline void SetLe(std::string& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

inline void AppendLe(std::string& bytes, uint32_t value, int width) {
    bytes.append(size_t(width), '\0');
    SetLe(bytes, bytes.size() - width, value, width);
}

}  // namespace orvik::pack
