// Script destinations written with a shorthand for one of an IDE's folders,
// resolved for one IDE (the start-up resolves them for both, the user picks
// the IDE later).
#pragma once

#include "installer/IdeFolders.h"

#include <optional>
#include <string>

namespace orvik::installer {

// Replaces the destination's leading shorthand by the IDE's folder (or the
// system folder); a text without a leading "$" passes through trimmed.
// Nothing for an unknown "$" shorthand, so that the file goes nowhere
// rather than to some other line's destination.
std::optional<std::u16string> ResolveShorthand(const std::u16string& destination, const TIdeFolders& ide,
                                               const std::u16string& systemFolder);

}  // namespace orvik::installer
