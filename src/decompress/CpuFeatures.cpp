#include "decompress/CpuFeatures.h"

#include <atomic>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#endif

namespace orvik {

namespace {

uint32_t Bit(TCpuFeature feature) { return 1u << static_cast<uint8_t>(feature); }

// The CPUID bits themselves rather than the compiler's feature probe, which
// brings a 5 KB processor model table into the installer stub. Neither
// feature adds register state, so no operating-system check is needed.
uint32_t DetectedFeatures() {
    uint32_t found = 0;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_PCLMUL) && (ecx & bit_SSE4_1))
        found |= Bit(TCpuFeature::cfClmul);
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ebx & bit_BMI) && (ebx & bit_BMI2))
        found |= Bit(TCpuFeature::cfBmi2);
#endif
    return found;
}

// Read once at start-up rather than in a function-local static, whose
// thread-safe guard would bring the threads library into the installer stub.
const uint32_t detectedFeatures = DetectedFeatures();
std::atomic<uint32_t> hiddenFeatures{0};

}  // namespace

bool HasCpuFeature(TCpuFeature feature) {
    return (detectedFeatures & ~hiddenFeatures.load(std::memory_order_relaxed) & Bit(feature)) != 0;
}

void HideCpuFeature(TCpuFeature feature, bool hidden) {
    if (hidden)
        hiddenFeatures.fetch_or(Bit(feature));
    else
        hiddenFeatures.fetch_and(~Bit(feature));
}

}  // namespace orvik
