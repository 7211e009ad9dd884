// Reducing with the factor (1 to 4) taken from the last input byte.
#include "fuzz/LegacyTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int factor = size > 0 ? 1 + data[size - 1] % 4 : 1;
    const int first = static_cast<int>(orvik::TCompressionMethod::ReducedFactor1);
    orvik::fuzz::DecodeLegacy(static_cast<orvik::TCompressionMethod>(first + factor - 1), data, size);
    return 0;
}
