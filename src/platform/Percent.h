// Whole percentages for progress reports. Two rules, each kept where its
// receivers have always seen it: a count of items or of bytes written is
// rounded down, so that 100 means done; a count of input bytes read (which
// may run past the total) is rounded to the nearest, halves to even, and
// capped at 100.
#pragma once

#include <cstdint>

namespace orvik {

// Rounded down: 100 only once everything is done.
uint8_t PercentOf(int32_t done, int32_t total);

// Rounded to the nearest, halves to even; at most 100. The total is above 0.
uint8_t NearestPercentOf(int64_t done, int64_t total);

}  // namespace orvik
