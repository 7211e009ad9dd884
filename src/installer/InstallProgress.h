// Texts and checks of the install run that need no window.
#pragma once

#include <string>
#include <vector>

namespace orvik::installer {

// The destination as the progress line shows it: the chosen plugin and
// PluginMCP folders each shortened to "...\".
std::u16string ProgressText(const std::u16string& destination);

// Creates the folder with all missing parents, adding the ones it made to
// `made` (outermost first); true when the folder is there afterwards. Like
// the run-time library's folder creation, it raises EInOutError "Unable to
// create directory" for an empty folder or a relative one whose first folder
// does not exist.
bool CreateFolderChain(const std::u16string& folder, std::vector<std::u16string>& made);

enum class TCopyResult { crCopied, crMoved, crKept, crFailed };

// Copies the file unless the target exists (a destination that exists is
// kept) and logs what happened. A failed copy's part is removed, since this
// copy made it, and the log says why the copy failed (disk full, access
// denied, ...).
TCopyResult CopyNewFile(const std::u16string& source, const std::u16string& target);
// As CopyNewFile, but renames the file when the target is on its drive: a
// rename writes no byte, where a copy writes them all again.
TCopyResult MoveNewFile(const std::u16string& source, const std::u16string& target);

}  // namespace orvik::installer
