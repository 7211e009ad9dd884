/*
 * Each draw advances the seed once and scales it into the range 0 up to range.
 */
#include "platform/Random.h"

namespace orvik {

uint32_t TRandom::Next(uint32_t range) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * range) >> 32);
}

}  // namespace orvik
