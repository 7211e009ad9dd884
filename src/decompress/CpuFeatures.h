// The processor features the decoders choose their fast code by, checked
// once. Tests can hide a feature so that the generic code runs on any
// machine; nothing in the product does.
#pragma once

#include <cstdint>

namespace orvik {

enum class TCpuFeature : uint8_t {
    cfBmi2 = 0,   // BMI1 and BMI2: the inflate run's shifts and masks
    cfClmul = 1,  // PCLMULQDQ and SSE4.1: the CRC-32 folding
};

bool HasCpuFeature(TCpuFeature feature);
void HideCpuFeature(TCpuFeature feature, bool hidden);

}  // namespace orvik
