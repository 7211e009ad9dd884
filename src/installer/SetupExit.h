// How a run of the installer ends, as the process's exit code. Package
// managers read the code; 1603, 1619, 1620 and 1639 mean what they mean for
// Windows Installer.
#pragma once

namespace orvik::installer {

enum class TSetupExit : int {
    seInstalled = 0,             // every file installed and verified
    seUserCancelled = 1602,      // the window was closed before the install completed
    seAlreadyRunning = 1618,     // another run of the same Setup.exe is in progress
    seInstallFailed = 1603,      // a file could not be installed
    sePayloadUnreadable = 1619,  // "Extract error": unreadable or damaged
    seScriptMissing = 1620,      // "FILE INI ERROR"
    seBadSwitch = 1639,
    seNoIdeInstalled = 2001,
    seRequestedIdeMissing = 2002,  // /IDE= names an IDE that is not installed
    sePackageIdeMissing = 2003,    // the script's InstallTo names only IDEs that are not installed
    seNoFiles = 2004,              // "FILE COUNT ERROR 1"
    seFileListsDiffer = 2005,      // "FILE COUNT ERROR 2"
    sePackageFileMissing = 2006,   // "File Missing please report"
    seUnknownShorthand = 2007,
    seUnexpectedError = 2008,  // what the window shows in its error report
    // The extraction folder's drive has too little room for the payload.
    // Windows Installer has no code for it; the next of the installer's own.
    seNoRoomToUnpack = 2009,
    // Every file is installed, but the IDE holds no uninstall record for
    // them (the IDE's uninstaller cannot remove them).
    seNoUninstallRecord = 2010,
};

}  // namespace orvik::installer
