/*
 * Computes the CRC-32 of test bytes with zlib's crc32_z, starting from zero; the vector overload
 * views its bytes as chars and reuses the first.
 */
#include "tests/support/crc32.h"

#include <zlib.h>

namespace orvik::test {

uint32_t Crc32Of(std::string_view bytes) {
    return static_cast<uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<z_size_t>(bytes.size())));
}

uint32_t Crc32Of(const std::vector<uint8_t>& bytes) {
    return Crc32Of(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace orvik::test
