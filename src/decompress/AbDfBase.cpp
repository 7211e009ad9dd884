#include "decompress/AbDfBase.h"

#include "archive/AbConst.h"

#include <cstring>

namespace orvik {

namespace {

constexpr uint32_t kCrc32Polynomial = 0xEDB88320;
// Bytes folded per step of the bulk update.
constexpr int kSliceCount = 16;

using TCrcSlices = std::array<std::array<uint32_t, 256>, kSliceCount>;

// Slice 0 is the classic byte table; slice k advances a byte k further
// positions, so that 16 bytes fold with 16 independent lookups.
constexpr TCrcSlices MakeCrcSlices() {
    TCrcSlices slices{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t crc = n;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ kCrc32Polynomial : crc >> 1;
        slices[0][n] = crc;
    }
    for (int k = 1; k < kSliceCount; ++k)
        for (int n = 0; n < 256; ++n)
            slices[k][n] = (slices[k - 1][n] >> 8) ^ slices[0][slices[k - 1][n] & 0xFF];
    return slices;
}

constexpr TCrcSlices kCrcSlices = MakeCrcSlices();

uint32_t LoadLittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint32_t FoldSixteenBytes(uint32_t crc, const uint8_t* p) {
    const uint32_t a = LoadLittleEndian32(p) ^ crc;
    const uint32_t b = LoadLittleEndian32(p + 4);
    const uint32_t c = LoadLittleEndian32(p + 8);
    const uint32_t d = LoadLittleEndian32(p + 12);
    const auto& t = kCrcSlices;
    return t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
           t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
           t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^ t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^
           t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^ t[0][d >> 24];
}

}  // namespace

const std::array<uint32_t, 256> AbCrc32Table = kCrcSlices[0];

uint32_t UpdateCrc32Byte(uint8_t value, uint32_t crc) {
    return kCrcSlices[0][(crc ^ value) & 0xFF] ^ (crc >> 8);
}

void UpdateCrc32(uint32_t& crc, const void* buffer, int32_t count) {
    if (count <= 0)
        return;
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint32_t value = crc;
    for (; count >= kSliceCount; count -= kSliceCount, p += kSliceCount)
        value = FoldSixteenBytes(value, p);
    for (; count > 0; --count)
        value = UpdateCrc32Byte(*p++, value);
    crc = value;
}

EAbAbortProgress::EAbAbortProgress() : Exception(ArchiveMessageText(AbUserAbort)) {}

EAbInflatePasswordError::EAbInflatePasswordError()
    : Exception(u"Inflate: stream is encrypted but passphrase is wrong") {}

EAbInflateError::EAbInflateError(const std::u16string& cause)
    : Exception(u"Zarnok inflate error, possibly a corrupted compressed stream. (Internal cause: " + cause +
                u")") {}

}  // namespace orvik
