// Script destinations written with a shorthand for one of the IDE folders,
// resolved for both IDEs at once (the user picks the IDE later).
#pragma once

#include <string>

namespace orvik::installer {

struct TIdePaths {
    std::u16string Nimbra;
    std::u16string Kalvex;
};

// Replaces the destination's leading shorthand by each IDE's folder; a text
// without a leading "$" passes through trimmed. An unknown "$" shorthand
// shows "Unknown shorthand please report" and gives two empty paths, so that
// the file goes nowhere rather than to some other line's destination.
TIdePaths ResolveShorthand(const std::u16string& destination);

}  // namespace orvik::installer
