/*
 * Formats a double as fixed-point decimal text using exact big-integer arithmetic. The 53-bit
 * mantissa is multiplied by 10^precision and then shifted by the binary exponent, rounding halves
 * to even. The resulting integer's decimal digits are then split into whole and fractional parts.
 * TBigNumber keeps its value as 32-bit words, least significant first, trimmed of zero high words,
 * so an empty vector means zero.
 */
#include "platform/FixedPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvik {

namespace {

// An unsigned integer of any size, least significant 32-bit word first.
class TBigNumber {
public:
    // Trim drops the high word when the value fits in 32 bits and empties the vector for zero.
    explicit TBigNumber(uint64_t value) : words_{uint32_t(value), uint32_t(value >> 32)} { Trim(); }

    void MultiplyBy(uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t& word : words_) {
            // The carry is at most (2^32-1)^2 + (2^32-1), which is below 2^64, so it never
            // overflows.
            carry += uint64_t(word) * factor;
            word = uint32_t(carry);
            carry >>= 32;
        }
        if (carry != 0)
            words_.push_back(uint32_t(carry));
    }

    void ShiftLeft(int bits) {
        // Whole words go in as low zero words; the remaining bits are shifted by doubling once per
        // bit.
        words_.insert(words_.begin(), size_t(bits / 32), 0);
        for (int i = 0; i < bits % 32; ++i)
            MultiplyBy(2);
    }

    // Divides by 2^bits, rounding to nearest with ties to even.
    void ShiftRightRounded(int bits) {
        // half is the highest dropped bit; belowHalf is set when any lower dropped bit is set. For
        // 6 (binary 110) shifted by 2: half is 1, belowHalf is 0, and the kept 1 is odd, so the
        // result rounds up to 2 (1.5 to 2).
        const bool half = Bit(bits - 1);
        bool belowHalf = false;
        for (int i = 0; i < bits - 1 && !belowHalf; ++i)
            belowHalf = Bit(i);
        const size_t drop = std::min(words_.size(), size_t(bits / 32));
        words_.erase(words_.begin(), words_.begin() + long(drop));
        for (int i = 0; i < bits % 32; ++i)
            HalveTruncated();
        Trim();
        // Rounds up when above half, or at exactly half with an odd kept value.
        if (half && (belowHalf || Bit(0)))
            AddOne();
    }

    // The decimal digits ("0" for zero).
    std::string Decimal() const {
        std::vector<uint32_t> rest = words_;
        std::string digits;
        while (!rest.empty()) {
            uint64_t remainder = 0;
            // Long division by 10 from the top word; each quotient fits in 32 bits because the
            // remainder is below 10.
            for (size_t i = rest.size(); i-- > 0;) {
                const uint64_t current = (remainder << 32) | rest[i];
                rest[i] = uint32_t(current / 10);
                remainder = current % 10;
            }
            // Digits come out least significant first, hence the reverse below.
            digits.push_back(char('0' + remainder));
            while (!rest.empty() && rest.back() == 0)
                rest.pop_back();
        }
        if (digits.empty())
            digits.push_back('0');
        std::reverse(digits.begin(), digits.end());
        return digits;
    }

private:
    bool Bit(int index) const {
        if (index < 0 || size_t(index / 32) >= words_.size())
            return false;
        return (words_[size_t(index / 32)] >> (index % 32)) & 1;
    }
    void HalveTruncated() {
        uint32_t carry = 0;
        for (size_t i = words_.size(); i-- > 0;) {
            const uint32_t next = words_[i] & 1;
            words_[i] = (words_[i] >> 1) | (carry << 31);
            carry = next;
        }
    }
    void AddOne() {
        for (uint32_t& word : words_)
            if (++word != 0)
                return;
        words_.push_back(1);
    }
    void Trim() {
        while (!words_.empty() && words_.back() == 0)
            words_.pop_back();
    }

    std::vector<uint32_t> words_;
};

}  // namespace

std::string FixedPointText(double value, int precision) {
    if (std::isnan(value))
        return "nan";
    // signbit also catches -0.0, so zero can print with a minus.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value))
        return sign + "inf";
    // value = mantissa * 2^exponent exactly; the digits are that times
    // 10^precision, rounded to an integer.
    int exponent = 0;
    // frexp gives a fraction in [0.5, 1), or 0 for zero; scaling it by 2^53 makes an exact
    // integer.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    TBigNumber scaled(uint64_t(std::ldexp(fraction, 53)));
    exponent -= 53;
    for (int i = 0; i < precision; ++i)
        scaled.MultiplyBy(10);
    if (exponent >= 0)
        scaled.ShiftLeft(exponent);
    else
        scaled.ShiftRightRounded(-exponent);
    // The integer part, the point and the fraction, appended in turn
    // (GCC 12 at -O2 and above misreports inserts and assignments of
    // literals into a string as overlapping copies).
    const std::string digits = scaled.Decimal();
    // For 0.5 at precision 1: mantissa 2^52 with exponent -53, times 10, shifted right by 53,
    // gives digits "5". That leaves whole 0, so the text is "0", ".", "5".
    const size_t decimals = std::min(digits.size(), size_t(precision));
    const size_t whole = digits.size() - decimals;
    std::string text = sign;
    if (whole == 0)
        text += '0';
    text.append(digits, 0, whole);
    if (precision > 0) {
        text += '.';
        // Zeros fill the gap when there are fewer digits than the precision, e.g. digits "5" at
        // precision 3 give "0.005".
        text.append(size_t(precision) - decimals, '0');
        text.append(digits, whole, decimals);
    }
    return text;
}

}  // namespace orvik
