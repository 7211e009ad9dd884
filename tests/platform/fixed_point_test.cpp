// Fixed-point text of doubles: printf's "%.*f" digits for ties, the
// largest and smallest values and signed zero.
#include "platform/FixedPoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace orvik {
namespace {

TEST(FixedPoint, DigitsOfTheExactBinaryValueRoundedToEven) {
    struct Case {
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {2.25, 1, "2.2"},
        {2.75, 1, "2.8"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.675, 2, "2.67"},  // 2.67499999...
        {55.4, 0, "55"},
        {-0.0, 2, "-0.00"},
        {-0.001, 2, "-0.00"},
        {0.0, 0, "0"},
        {123456789.125, 2, "123456789.12"},
        {1e22, 0, "10000000000000000000000"},
        {5e-324, 3, "0.000"},
        {9.995, 2, "9.99"},
        {0.125, 5, "0.12500"},
        {std::numeric_limits<double>::infinity(), 2, "inf"},
        {-std::numeric_limits<double>::infinity(), 2, "-inf"},
    };
    // Each value prints the digits of its exact binary value, rounded half to even. 2.25 is exact,
    // so its tie goes to 2.2, while 2.675 and 9.995 sit just below their ties and round down.
    for (const Case& c : cases)
        EXPECT_EQ(FixedPointText(c.value, c.precision), c.text) << c.value << " " << c.precision;
    EXPECT_EQ(FixedPointText(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
    // The largest double has 309 integer digits, and precision 0 adds no point, so the text is
    // exactly 309 characters.
    EXPECT_EQ(FixedPointText(1.7976931348623157e308, 0).size(), 309u);
}

// Any bit pattern, any precision: the C library's own digits.
TEST(FixedPoint, AgreesWithTheCLibraryOnRandomValues) {
    std::mt19937_64 random(15);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Only NaN compares unequal to itself, so NaN bit patterns are skipped.
        if (value != value)
            continue;
        const int precision = int(random() % 12);
        // 400 bytes hold the longest text: 309 digits, a sign, a point and at most 11 decimals.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.*f", precision, value);
        ASSERT_EQ(FixedPointText(value, precision), expected) << value << " " << precision;
    }
}

}  // namespace
}  // namespace orvik
