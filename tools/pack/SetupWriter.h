// Setup.exe: the stub's bytes followed by a ZIP archive of setup.ini and the
// package files, every offset counted from the start of the whole file.
#pragma once

#include "pack/Package.h"
#include "zipwrite/ZipWriter.h"

#include <optional>

namespace orvik::pack {

// Writes `stub` and the archive to `target` (created or emptied). Each entry carries its source's
// last-write time, or `fixedDosTime` when given (same input, same bytes).
std::vector<TZipWrittenEntry> WriteSetup(const TPackage& package, const std::string& stub, const std::u16string& target,
                                         std::optional<uint32_t> fixedDosTime);

}  // namespace orvik::pack
