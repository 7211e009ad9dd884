// Little-endian fields of the file formats the programs read (ZIP, PE).
#pragma once

#include <cstdint>

namespace orvik {

// `width` bytes (up to 8) from `bytes`; the caller has checked the bounds.
inline uint64_t ReadLittleEndian(const void* bytes, int width) {
    const auto* byte = static_cast<const uint8_t*>(bytes);
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | byte[i];
    return value;
}

}  // namespace orvik
