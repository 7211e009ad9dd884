// Whole percentages for progress reports.
#pragma once

#include <cstdint>

namespace orvik {

// Whole percentage 0..100 of done out of total, rounded down: 100 only once
// everything is done.
uint8_t PercentOf(int32_t done, int32_t total);

}  // namespace orvik
