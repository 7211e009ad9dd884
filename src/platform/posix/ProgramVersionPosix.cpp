#include "platform/ProgramVersion.h"

namespace orvik {

// Programs built for POSIX carry no Windows resources.
std::u16string ProgramVersionText(std::u16string_view) { return {}; }
std::u16string ProgramVersionHeading() { return {}; }

}  // namespace orvik
