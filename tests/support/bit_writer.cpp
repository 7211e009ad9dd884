/*
 * Packs bits into a byte string, least significant bit of each byte first; Code feeds its bits in
 * from the top, so prefix codes keep their most significant bit first.
 */
#include "tests/support/bit_writer.h"

namespace orvik::test {

TBitWriter& TBitWriter::Bits(uint32_t value, int n) {
    for (int i = 0; i < n; ++i) {
        // used_ starts at 8, so the first bit opens a byte and no empty byte is ever appended.
        if (used_ == 8) {
            bytes_.push_back('\0');
            used_ = 0;
        }
        if ((value >> i) & 1)
            bytes_.back() = static_cast<char>(bytes_.back() | (1 << used_));
        ++used_;
    }
    return *this;
}

TBitWriter& TBitWriter::Code(uint32_t code, int n) {
    for (int i = n - 1; i >= 0; --i)
        Bits((code >> i) & 1, 1);
    return *this;
}

std::string TBitWriter::Bytes() const { return bytes_; }

}  // namespace orvik::test
