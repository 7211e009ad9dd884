// The payload's unpacking as the presenter sees it: entry counts, and the
// package's names as soon as its script is unpacked.
#pragma once

#include "installer/ExtractPayload.h"
#include "installer/SetupOutcome.h"

namespace orvik::installer {

// Hands every word of the unpacking's progress to the presenter, with the
// title and caption from setup.ini once it has been unpacked (packages carry
// it as their first entry, so a window can name the package at once).
TUnpackWatch WatchUnpack(TSetupPresenter& presenter);

}  // namespace orvik::installer
