// Shell services that are not file operations.
#pragma once

#include <string>

namespace orvik {

// The system folder (SHGetFolderPathW with CSIDL_SYSTEM from the system
// folder's shfolder.dll); empty on failure.
std::u16string SystemFolder();

// Starts a program or document with the verb "open" (ShellExecuteW); the
// result is not examined by callers but reported for logs and tests.
bool ShellOpen(const std::u16string& file, const std::u16string& parameters, const std::u16string& folder);

}  // namespace orvik
