// Texts and checks of the install run that need no window.
#pragma once

#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

// The destination as the progress line shows it: the chosen plugin and
// PluginMCP folders each shortened to "...\".
std::u16string ProgressText(const std::u16string& destination);

// Creates the folder with all missing parents. Like the run-time library's
// folder creation, it raises EInOutError "Unable to create directory" for an
// empty folder or a relative one whose first folder does not exist; other
// failures show only in the folder's absence afterwards.
void CreateFolderChain(const std::u16string& folder);

// Copies the file unless the target exists (a destination that exists is
// kept) and logs which of the two happened or why the copy failed.
void CopyNewFile(const std::u16string& source, const std::u16string& target);

// How many of the paths name an existing file (folders do not count).
int CountExistingFiles(const TStringList& paths);

}  // namespace orvik::installer
