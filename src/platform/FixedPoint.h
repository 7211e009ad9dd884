// A double as fixed-point decimal text, exactly as printf's "%.*f" gives it
// (ties to even on the exact binary value), without the C library's
// formatter: the installer would carry its whole floating-point printf
// machinery for this one use.
#pragma once

#include <string>

namespace orvik {

// "inf", "-inf" and "nan" for the values that have no digits.
std::string FixedPointText(double value, int precision);

}  // namespace orvik
