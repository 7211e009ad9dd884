// The run-time library's linear congruential generator:
// seed := seed * 134775813 + 1 (mod 2^32); a draw below n is the upper 32 bits
// of seed * n.
#pragma once

#include <cstdint>

namespace orvik {

class TRandom {
public:
    explicit TRandom(uint32_t seed = 0) : seed_(seed) {}
    // Seeds from the high-resolution counter (the tick count without one).
    void Randomize();
    uint32_t Next(uint32_t range);
    uint32_t Seed() const { return seed_; }
    void SetSeed(uint32_t seed) { seed_ = seed; }

private:
    uint32_t seed_;
};

}  // namespace orvik
