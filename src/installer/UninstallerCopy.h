// The uninstaller is the installer itself without its payload: the bytes
// of Setup.exe up to where the appended archive starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvik::installer {

// Where the appended archive starts; nothing when the file carries none
// (it is an uninstaller, or no package was ever appended).
std::optional<int64_t> PayloadStart(const std::u16string& programFile);

// Writes the program's bytes before its payload to `target`, a new file
// (an existing file, such as the IDE's own uninstaller, is never
// replaced). True when `target` was made.
bool PlaceUninstaller(const std::u16string& programFile, const std::u16string& target);

}  // namespace orvik::installer
