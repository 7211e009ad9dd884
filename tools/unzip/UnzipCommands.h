// What orvik-unzip does with an archive: list, test or extract its entries.
#pragma once

#include "unzip/UnzipOptions.h"
#include "zip/AbZipTyp.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orvik::unzip {

// A path as given on the command line, made absolute, as a Windows path.
std::u16string FullPathOf(const std::u16string& argument);

// Opens and loads the archive; a password is offered through the
// need-password event whenever one is asked for.
std::unique_ptr<TAbZipArchive> OpenArchive(const TUnzipOptions& options);

// Each prints its report and returns the exit status (0, or 1 when an
// entry failed).
int ListEntries(TAbZipArchive& archive, std::ostream& out);
int TestEntries(TAbZipArchive& archive, std::ostream& out);
int ExtractEntries(TAbZipArchive& archive, const std::u16string& folder, std::ostream& out);

// The whole tool: 0 success, 1 a failed entry, 2 a usage error or an
// archive that cannot be read.
int RunUnzip(const std::vector<std::u16string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace orvik::unzip
