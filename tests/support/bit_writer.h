// Builds compressed test streams bit by bit, least significant bit of each
// byte first (the order of Deflate and of the legacy zip methods).
#pragma once

#include <cstdint>
#include <string>

namespace orvik::test {

class TBitWriter {
public:
    // Appends the n low bits of value, lowest bit first.
    TBitWriter& Bits(uint32_t value, int n);
    // Appends the n low bits of code, highest bit first (prefix codes that
    // are defined most significant bit first).
    TBitWriter& Code(uint32_t code, int n);
    // Pads the last byte with zero bits and returns the bytes.
    std::string Bytes() const;

private:
    std::string bytes_;
    int used_ = 8;  // bits used in the last byte
};

}  // namespace orvik::test
