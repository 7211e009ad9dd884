// One packing run: load the package, check it, write Setup.exe beside its
// final name, read it back, sign it when asked (and read it back again), and
// only then give it that name. On any failure nothing is left behind.
#pragma once

#include "pack/Signing.h"
#include "pack/StubIdentity.h"
#include "zipwrite/ZipWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace orvik::pack {

struct TPackOptions {
    std::u16string input;  // a package folder (or its setup.ini), or a description file
    std::u16string stub;
    std::u16string output;
    bool force = false;  // replace an existing output
    std::optional<uint32_t> fixedDosTime;
    TSigningOptions signing = {};  // nothing requested: unsigned
    TIdentityOptions identity = {};
};

struct TPackResult {
    std::vector<TZipWrittenEntry> entries;
    int64_t stubSize = 0;
    int64_t totalSize = 0;
    std::vector<std::u16string> warnings;  // packed all the same
};

// Raises EPackError listing every problem found, or the error that stopped
// the writing or the reading back.
TPackResult PackSetup(const TPackOptions& options);

}  // namespace orvik::pack
