// The installer stub must be a Windows executable image: a DOS header ("MZ")
// whose e_lfanew points at a "PE\0\0" signature and an optional header.
#pragma once

#include <optional>
#include <string>

namespace orvik::pack {

// Why the file cannot serve as a stub, or nothing when it can.
std::optional<std::u16string> StubProblem(const std::u16string& path);

}  // namespace orvik::pack
