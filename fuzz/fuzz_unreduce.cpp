// Reducing with the factor (1 to 4) taken from the last input byte.
#include "fuzz/LegacyTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t factor = size > 0 ? static_cast<uint8_t>(1 + data[size - 1] % 4) : 1;
    orvik::fuzz::DecodeLegacy(static_cast<uint8_t>(factor + 1), data, size);
    return 0;
}
