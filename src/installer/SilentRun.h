// A silent install (/S): the core's steps in the window's order, with no
// window and no box; the first problem the window would show in a box ends
// the run with that problem's exit code.
#pragma once

#include "installer/SetupExit.h"
#include "installer/SetupSwitches.h"

#include <string>

namespace orvik::installer {

TSetupExit RunSilently(const std::u16string& programFile, TIdeSwitch requestedIde);

}  // namespace orvik::installer
