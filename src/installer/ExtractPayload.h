// Unpacking the ZIP archive appended to the installer's own file into the
// extraction folder.
#pragma once

#include <string>
#include <vector>

namespace orvik::installer {

// Why the payload was not unpacked whole, in the archive's own words.
struct TUnpackReport {
    std::u16string ArchiveError;              // the archive stopped: unreadable, or an error it does not go on after
    std::vector<std::u16string> EntryErrors;  // "name: reason" of each entry left out
};

// Makes the program's folder current (relative destinations refer to it
// from here on; raises the file error when it cannot) and unpacks every
// entry into `folder`. An entry that fails alone leaves the others unpacked.
TUnpackReport ExtractPayload(const std::u16string& programFile, const std::u16string& folder);

}  // namespace orvik::installer
