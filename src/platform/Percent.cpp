/*
 * Computes whole percentages: PercentOf rounds down in 32-bit arithmetic, and NearestPercentOf
 * rounds to the nearest in 64-bit.
 */
#include "platform/Percent.h"

namespace orvik {

uint8_t PercentOf(int32_t done, int32_t total) {
    // Large totals are scaled down so that done * 100 stays within 32 bits.
    if (total > 16384000) {
        // Adding 128 before shifting right by 8 rounds to the nearest 256th; a total of 20,000,000
        // becomes 78,125.
        done = static_cast<int32_t>((static_cast<uint32_t>(done) + 128) >> 8);
        total = static_cast<int32_t>((static_cast<uint32_t>(total) + 128) >> 8);
    }
    if (total <= 0)
        return 0;
    if (total <= done)
        return 100;
    return static_cast<uint8_t>(done * 100 / total);
}

uint8_t NearestPercentOf(int64_t done, int64_t total) {
    const int64_t scaled = done * 100;
    int64_t percent = scaled / total;
    const int64_t twiceRest = 2 * (scaled % total);
    // For 1 of 8: 100/8 is 12 remainder 4, twiceRest 8 equals the total, and 12 is even, so the
    // result stays 12.
    if (twiceRest > total || (twiceRest == total && (percent & 1) != 0))
        ++percent;
    return static_cast<uint8_t>(percent < 100 ? percent : 100);
}

}  // namespace orvik
