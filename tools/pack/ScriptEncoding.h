// The setup script's text as the installer will decode it, and its names as
// the uninstall record, written in the ANSI code page, will hold them.
#pragma once

#include "pack/Package.h"

#include <optional>
#include <string>
#include <vector>

namespace orvik::pack {

// Why the script's bytes would be misread: UTF-8 text without a byte order
// mark, which the installer decodes by the ANSI code page.
std::optional<std::u16string> ScriptEncodingProblem(const TPackage& package);

// One warning per title or destination line with characters the ANSI code
// page cannot hold (the record then names them "?").
std::vector<std::u16string> RecordTextWarnings(const TPackage& package);

}  // namespace orvik::pack
