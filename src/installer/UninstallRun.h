// Removing one installed package: Setup.exe (or the uninstaller the install
// placed, which is the same program without its payload) started with
// /UNINSTALL=<identity>. It removes exactly the files the package's install
// made and that are unchanged since, the folders that became empty, the
// record's copies, the package's list and its entry in Windows' programs;
// a changed file stays and is named. The window mode asks first and shows
// the result in a box; /S shows nothing.
#pragma once

#include "installer/SetupExit.h"
#include "ui/Application.h"

#include <string>

namespace orvik::installer {

// The package's list is looked for beside the program, then in each IDE's
// plugin folder's Uninstall\ folder.
TSetupExit RunUninstall(TApplication& application, const std::u16string& programFile, const std::u16string& identity,
                        bool silent);

}  // namespace orvik::installer
