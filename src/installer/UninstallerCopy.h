// The uninstaller is the installer itself without its payload: the bytes
// of Setup.exe up to where the appended archive starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvik {
class TAbZipArchive;
}

namespace orvik::installer {

// Where the loaded archive starts in its file (its first entry); nothing
// when it has no entries.
std::optional<int64_t> PayloadStart(const TAbZipArchive& archive);

// Writes the program's bytes before its payload, which starts at
// `payloadStart`, to `target`, a new file (an existing file, such as the
// IDE's own uninstaller, is never replaced). True when `target` was made.
bool PlaceUninstaller(const std::u16string& programFile, int64_t payloadStart, const std::u16string& target);

}  // namespace orvik::installer
