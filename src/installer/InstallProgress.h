// Texts and checks of the install run that need no window.
#pragma once

#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

// The destination as the progress line shows it: the chosen plugin and
// PluginMCP folders each shortened to "...\".
std::u16string ProgressText(const std::u16string& destination);

// How many of the paths name an existing file (folders do not count).
int CountExistingFiles(const TStringList& paths);

}  // namespace orvik::installer
