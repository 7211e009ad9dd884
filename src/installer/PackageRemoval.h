// Removing what a package's install made, as its list names it (the
// uninstaller and the next version's install): only a file that still holds
// what was installed goes; one the user changed stays and is named.
#pragma once

#include "installer/InstalledFiles.h"

#include <string>
#include <vector>

namespace orvik::installer {

struct TRemoval {
    int Removed = 0;
    std::vector<std::u16string> Changed;    // kept: not what was installed
    std::vector<std::u16string> Unremoved;  // unchanged but could not be removed (in use, access denied)
};

// Each step is logged.
TRemoval RemoveUnchangedFiles(const std::vector<TInstalledFile>& files);
// The listed folders that are empty now, innermost first (the list has
// each chain outermost first, in the order they were made).
void RemoveEmptyFolders(const std::vector<std::u16string>& folders);

}  // namespace orvik::installer
