// Deterministic sample data of the kinds an installer carries: text,
// executable-like code, repetitive runs and incompressible bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvik::test {

enum class TSampleKind { skText, skExecutable, skRepetitive, skIncompressible };

std::string MakeSample(TSampleKind kind, size_t size, uint32_t seed = 1);

}  // namespace orvik::test
