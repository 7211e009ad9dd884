// The smallest file the packer accepts as an installer stub: a DOS header
// whose e_lfanew points at "PE\0\0", a file header and a PE32+ optional
// header magic with its 16 data directories (empty, so a signer can add the
// certificate table). Tests that need a real program build one instead.
#pragma once

#include <cstdint>
#include <string>

namespace orvik::test {

// `peOffset` is where the PE signature goes (e_lfanew); `magic` is the
// optional header's magic (0x20B for PE32+).
std::string MinimalPeImage(uint32_t peOffset = 0x80, uint16_t magic = 0x20B);

}  // namespace orvik::test
