#include "decompress/CpuFeatures.h"

#include <atomic>

namespace orvik {

namespace {

uint32_t Bit(TCpuFeature feature) { return 1u << static_cast<uint8_t>(feature); }

uint32_t DetectedFeatures() {
    uint32_t found = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"))
        found |= Bit(TCpuFeature::cfBmi2);
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1"))
        found |= Bit(TCpuFeature::cfClmul);
#endif
    return found;
}

std::atomic<uint32_t> hiddenFeatures{0};

}  // namespace

bool HasCpuFeature(TCpuFeature feature) {
    static const uint32_t detected = DetectedFeatures();
    return (detected & ~hiddenFeatures.load(std::memory_order_relaxed) & Bit(feature)) != 0;
}

void HideCpuFeature(TCpuFeature feature, bool hidden) {
    if (hidden)
        hiddenFeatures.fetch_or(Bit(feature));
    else
        hiddenFeatures.fetch_and(~Bit(feature));
}

}  // namespace orvik
