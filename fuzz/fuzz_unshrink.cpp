/*
 * Decodes fuzz input with the shrunk legacy method through DecodeLegacy.
 */
#include "fuzz/LegacyTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvik::fuzz::DecodeLegacy(orvik::TCompressionMethod::Shrunk, data, size);
    return 0;
}
