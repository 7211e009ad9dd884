// Hand-built Deflate and Deflate64 streams for inflate tests: block
// headers, fixed-code symbols, stored blocks, and a one-call inflate.
#pragma once

#include "tests/support/bit_writer.h"

#include <cstdint>
#include <string>

namespace orvik::test {

class TDeflateWriter {
public:
    // BFINAL, then the 2-bit block type.
    TDeflateWriter& Header(bool final, int type);
    // A whole stored block, aligned to the next byte.
    TDeflateWriter& Stored(bool final, const std::string& data);
    // Literal/length symbol 0..287 with its fixed code.
    TDeflateWriter& FixedSymbol(int symbol);
    // A length 3..258 as plain Deflate codes it (symbol and extra bits).
    TDeflateWriter& FixedLength(int length);
    // A distance 1..65536 with its fixed 5-bit code and extra bits.
    TDeflateWriter& FixedDistance(int distance);
    TDeflateWriter& Bits(uint32_t value, int count);
    TDeflateWriter& Code(uint32_t code, int count);
    std::string Bytes() const { return bits_.Bytes(); }

private:
    TBitWriter bits_;
    int64_t bitCount_ = 0;
};

struct TInflateResult {
    std::string output;
    uint32_t crc;
};

// Inflates the whole string; errors propagate.
TInflateResult InflateString(const std::string& compressed, bool deflate64 = false);

}  // namespace orvik::test
