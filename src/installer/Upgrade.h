// Installing over an earlier version of the same package (the same
// identity): only a newer version replaces what the earlier install made,
// unless /REINSTALL asks for the same or an older one.
#pragma once

#include <string>

namespace orvik::installer {

// Set from /REINSTALL before the install runs.
extern bool ReinstallRequested;

// Compares dotted versions number by number ("2.10" after "2.9"; a missing
// number counts 0; text after the numbers, as in "2.1 beta", is not
// compared). Negative, zero or positive as a is older, the same or newer.
int CompareVersions(const std::u16string& a, const std::u16string& b);

}  // namespace orvik::installer
