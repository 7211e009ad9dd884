// The ZIP format's CRC-32 of test data, from zlib: expected values never come
// from the code under test.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvik::test {

uint32_t Crc32Of(std::string_view bytes);
uint32_t Crc32Of(const std::vector<uint8_t>& bytes);

}  // namespace orvik::test
