// How a decoder reports its progress: a whole percentage, and a flag the
// receiver sets to stop the decoding (which then ends in an abort).
#pragma once

#include <cstdint>
#include <functional>

namespace orvik {

using TDecodeProgress = std::function<void(uint8_t percent, bool& stop)>;

}  // namespace orvik
