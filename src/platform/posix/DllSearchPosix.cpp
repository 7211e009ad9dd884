#include "platform/DllSearch.h"

namespace orvik {

// The host program loads no Windows libraries.
void HardenDllSearch() {}

}  // namespace orvik
