// The package's entry in Windows' list of installed programs (Settings' Apps
// & Features, Control Panel, winget), for the current user: the values
// under HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\<key>
// that list, size and remove it.
#pragma once

#include <cstdint>
#include <string>

namespace orvik::installer {

struct TAppsEntry {
    std::u16string Identity;
    std::u16string DisplayName, DisplayVersion, Publisher, InstallLocation;
    std::u16string Uninstaller;  // the uninstaller program's full path
    int64_t InstalledBytes = 0;
};

// The key under HKEY_CURRENT_USER.
std::u16string AppsKeyOf(const std::u16string& identity);
// The command that removes the package, with /S appended for the quiet one.
std::u16string UninstallCommand(const TAppsEntry& entry, bool quiet);
// False when any value could not be written.
bool RegisterApp(const TAppsEntry& entry);
bool UnregisterApp(const std::u16string& identity);

}  // namespace orvik::installer
