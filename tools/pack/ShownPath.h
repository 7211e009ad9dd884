// Paths in messages appear as the user typed them on this system: host
// paths on Linux, Windows paths on Windows.
#pragma once

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <string>

namespace orvik::pack {

inline std::u16string ShownPath(const std::u16string& path) { return FromUtf8(ToHostPath(path)); }

}  // namespace orvik::pack
