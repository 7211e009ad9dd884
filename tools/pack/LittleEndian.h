// Little-endian fields of Windows file formats, in byte strings.
#pragma once

#include "platform/LittleEndian.h"

#include <cstdint>
#include <string>

namespace orvik::pack {

// `width` bytes (up to 4) at `at`; the caller has checked the bounds.
inline uint32_t GetLe(const std::string& bytes, size_t at, int width) {
    return static_cast<uint32_t>(ReadLittleEndian(bytes.data() + at, width));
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
