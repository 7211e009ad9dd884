// Builds shrunk (LZW) streams code by code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace orvik::test {

// The control code that announces a size increase (1) or a partial clear (2).
constexpr uint32_t kShrinkControl = 256;

// Writes the codes at the code size in force, following the size increases
// (256 then 1) as the decoder must.
std::string ShrinkCodes(std::initializer_list<uint32_t> codes);

}  // namespace orvik::test
