// Which picture stands for the package: a built-in icon for its kind, or the
// shell icon of a plugin's own executable.
#pragma once

#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

// The plugin's own icon follows the three built-in images.
constexpr int kPluginIconIndex = 3;

// Image list index of the built-in icon of a library (1), support files (2)
// or user includes (3) package; -1 for a plugin (0) or an unknown kind.
int KindIconIndex(int installKind);

// Index of the first destination that contains ".exe" in any letter case;
// -1 when there is none.
int FirstExeDestination(const TStringList& destinations);

// The unpacked file's path with the file name's extension replaced by
// ".exe" (appended when the name has none), so that the shell's icon
// lookup treats it as a program.
std::u16string ExeNameFor(const std::u16string& sourceFile);

// True when `path` names an entry directly inside `folder` (ending in "\"):
// the icon lookup only renames unpacked files of the extraction folder.
bool IsDirectlyInFolder(const std::u16string& path, const std::u16string& folder);

}  // namespace orvik::installer
