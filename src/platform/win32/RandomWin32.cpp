/*
 * Seeds from the performance counter's low 32 bits, else the tick count.
 */
#include "platform/Random.h"

#include <windows.h>

namespace orvik {

void TRandom::Randomize() {
    LARGE_INTEGER counter;
    seed_ = QueryPerformanceCounter(&counter) ? static_cast<uint32_t>(counter.QuadPart) : GetTickCount();
}

}  // namespace orvik
