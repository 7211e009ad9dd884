#include "decompress/AbDfBase.h"

#include "decompress/CpuFeatures.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace orvik {

namespace {

constexpr uint32_t kCrc32Polynomial = 0xEDB88320;
// Bytes folded per step of the bulk update.
constexpr int kSliceCount = 16;

using TCrcSlices = std::array<std::array<uint32_t, 256>, kSliceCount>;

// Slice 0 is the classic byte table; slice k advances a byte k further
// positions, so that 16 bytes fold with 16 independent lookups. Computed
// at program start rather than stored: 16 KB less in the installer that
// every package carries, for some microseconds. Nothing uses CRC-32 before
// the program's own code starts.
void FillCrcSlices(TCrcSlices& slices) {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t crc = n;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ kCrc32Polynomial : crc >> 1;
        slices[0][n] = crc;
    }
    for (int k = 1; k < kSliceCount; ++k)
        for (int n = 0; n < 256; ++n)
            slices[k][n] = (slices[k - 1][n] >> 8) ^ slices[0][slices[k - 1][n] & 0xFF];
}

// Zero in the image, filled by the initialiser below.
TCrcSlices kCrcSlices;
const bool crcSlicesFilled = (FillCrcSlices(kCrcSlices), true);

uint32_t LoadLittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t FoldSixteenBytes(uint32_t crc, const uint8_t* p) {
    const uint32_t a = LoadLittleEndian32(p) ^ crc;
    const uint32_t b = LoadLittleEndian32(p + 4);
    const uint32_t c = LoadLittleEndian32(p + 8);
    const uint32_t d = LoadLittleEndian32(p + 12);
    const auto& t = kCrcSlices;
    return t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^ t[11][b & 0xFF] ^
           t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^ t[7][c & 0xFF] ^ t[6][(c >> 8) & 0xFF] ^
           t[5][(c >> 16) & 0xFF] ^ t[4][c >> 24] ^ t[3][d & 0xFF] ^ t[2][(d >> 8) & 0xFF] ^ t[1][(d >> 16) & 0xFF] ^
           t[0][d >> 24];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVIK_CRC32_CLMUL 1

// Carry-less multiplication folding (Intel, "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ"), constants for the reflected
// polynomial: four 16-byte lanes fold 64 bytes per step, then one lane,
// then a Barrett reduction to 32 bits. Needs a multiple of 16 bytes, at
// least 64; gives the same register as the table.
#define ORVIK_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

ORVIK_CLMUL_TARGET inline __m128i Load(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The lane times x^(fold distance) modulo the polynomial, plus the next data.
ORVIK_CLMUL_TARGET inline __m128i Fold(__m128i lane, __m128i keys, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, keys, 0x11), _mm_clmulepi64_si128(lane, keys, 0x00)),
                         next);
}

ORVIK_CLMUL_TARGET uint32_t FoldWithClmul(uint32_t crc, const uint8_t* p, size_t count) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(p + 16);
    __m128i x3 = Load(p + 32);
    __m128i x4 = Load(p + 48);
    p += 64;
    count -= 64;
    __m128i keys = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; count >= 64; p += 64, count -= 64) {
        x1 = Fold(x1, keys, Load(p));
        x2 = Fold(x2, keys, Load(p + 16));
        x3 = Fold(x3, keys, Load(p + 32));
        x4 = Fold(x4, keys, Load(p + 48));
    }
    keys = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Fold(x1, keys, x2);
    x1 = Fold(x1, keys, x3);
    x1 = Fold(x1, keys, x4);
    for (; count >= 16; p += 16, count -= 16)
        x1 = Fold(x1, keys, Load(p));

    // 128 bits to 64, then the Barrett reduction.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x0 = _mm_clmulepi64_si128(x1, keys, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x0);
    keys = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x0 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), keys, 0x00), x0);
    keys = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x0 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), keys, 0x10);
    x0 = _mm_clmulepi64_si128(_mm_and_si128(x0, low32), keys, 0x00);
    return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, x0), 1));
}

#endif

}  // namespace

const std::array<uint32_t, 256> AbCrc32Table = kCrcSlices[0];

uint32_t UpdateCrc32Byte(uint8_t value, uint32_t crc) { return kCrcSlices[0][(crc ^ value) & 0xFF] ^ (crc >> 8); }

void UpdateCrc32(uint32_t& crc, const void* buffer, int32_t count) {
    if (count <= 0)
        return;
    const auto* p = static_cast<const uint8_t*>(buffer);
    uint32_t value = crc;
#ifdef ORVIK_CRC32_CLMUL
    if (count >= 64 && HasCpuFeature(TCpuFeature::cfClmul)) {
        const int32_t folded = count & ~15;
        value = FoldWithClmul(value, p, static_cast<size_t>(folded));
        p += folded;
        count -= folded;
    }
#endif
    for (; count >= kSliceCount; count -= kSliceCount, p += kSliceCount)
        value = FoldSixteenBytes(value, p);
    for (; count > 0; --count)
        value = UpdateCrc32Byte(*p++, value);
    crc = value;
}

}  // namespace orvik
