/*
 * Builds a zero-filled image and sets only the fields needed for it to pass as a PE: "MZ",
 * e_lfanew at 0x3C, the signature, machine, optional header size and magic, and the directory
 * count.
 */
#include "tests/support/pe_image.h"

namespace orvik::test {

namespace {
// Stores the low `width` bytes of value little-endian from `at`; the string must already be long
// enough.
void PutLe(std::string& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char(value >> (8 * i));
}
}  // namespace

std::string MinimalPeImage(uint32_t peOffset, uint16_t magic) {
    constexpr size_t kFileHeaderSize = 20;
    constexpr size_t kOptionalHeaderSize = 240;  // PE32+ with 16 directories
    // peOffset + 4 + 20 + 240 bytes; the default 0x80 gives 392.
    std::string image(peOffset + 4 + kFileHeaderSize + kOptionalHeaderSize, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    PutLe(image, 0x3C, peOffset, 4);
    image.replace(peOffset, 4, std::string("PE\0\0", 4));
    PutLe(image, peOffset + 4, 0x8664, 2);  // machine: x86-64
    PutLe(image, peOffset + 4 + 16, kOptionalHeaderSize, 2);
    PutLe(image, peOffset + 4 + kFileHeaderSize, magic, 2);
    PutLe(image, peOffset + 4 + kFileHeaderSize + 108, 16, 4);  // NumberOfRvaAndSizes, as a signer expects
    return image;
}

}  // namespace orvik::test
