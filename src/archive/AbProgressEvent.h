// The step progress event: a whole percentage, and an abort flag the
// receiver may set. The archive object raises it, the decoders report to it.
#pragma once

#include <cstdint>
#include <functional>

namespace orvik {

using TAbProgressEvent = std::function<void(uint8_t percent, bool& abort)>;

}  // namespace orvik
