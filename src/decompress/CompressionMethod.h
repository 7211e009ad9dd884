// The methods the decoders take, in the decoders' own terms; the container
// maps its method numbers onto these.
#pragma once

#include <cstdint>

namespace orvik {

enum class TCompressionMethod : uint8_t {
    Stored,
    Shrunk,
    ReducedFactor1,
    ReducedFactor2,
    ReducedFactor3,
    ReducedFactor4,
    Imploded,
    Deflated,
    Deflate64,
};

}  // namespace orvik
