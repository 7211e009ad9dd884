// Runs a test on both code paths of the decoders: with the processor's fast
// paths, and with every feature hidden so that the generic code runs even
// where the processor has them. Derive a fixture, use TEST_P and
// ORVIK_ON_BOTH_CPU_PATHS(Fixture).
#pragma once

#include "decompress/CpuFeatures.h"

#include <gtest/gtest.h>

namespace orvik::test {

class TOnBothCpuPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Hide(GetParam()); }
    void TearDown() override { Hide(false); }

private:
    static void Hide(bool hidden) {
        HideCpuFeature(TCpuFeature::cfBmi2, hidden);
        HideCpuFeature(TCpuFeature::cfClmul, hidden);
    }
};

}  // namespace orvik::test

#define ORVIK_ON_BOTH_CPU_PATHS(Fixture)                   \
    INSTANTIATE_TEST_SUITE_P(                              \
        CpuPaths, Fixture, ::testing::Values(false, true), \
        [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Generic" : "Fast"; })
