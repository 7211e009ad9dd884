// Reads a freshly written Setup.exe with the installer's own reader: the
// archive must be found behind the stub, hold exactly the entries written,
// and every entry must decode to its size with a matching CRC-32.
#pragma once

#include "zipwrite/ZipWriter.h"

#include <string>
#include <vector>

namespace orvik::pack {

// Raises EPackError saying what the reader disagreed with.
void VerifySetup(const std::u16string& path, int64_t stubSize, const std::vector<TZipWrittenEntry>& written);

}  // namespace orvik::pack
