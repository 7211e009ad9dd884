// File times (100-nanosecond ticks since 1601-01-01 UTC) as the POSIX calls
// take them.
#pragma once

#include <cstdint>
#include <ctime>

namespace orvik::detail {

timespec UnixTimeOf(int64_t fileTime);

}  // namespace orvik::detail
