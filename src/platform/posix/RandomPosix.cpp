/*
 * Seeds TRandom from the monotonic clock's nanoseconds, keeping the low 32 bits.
 */
#include "platform/Random.h"

#include <ctime>

namespace orvik {

void TRandom::Randomize() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    seed_ = static_cast<uint32_t>(now.tv_sec * 1000000000LL + now.tv_nsec);
}

}  // namespace orvik
