/*
 * Registers and removes a package in the current user's Uninstall key, named after the entry's
 * identity. RegisterApp writes the text values that are not empty, then the size and the two
 * flags, and reports whether every write succeeded.
 */
#include "installer/AppsRegistration.h"

#include "platform/Registry.h"

namespace orvik::installer {

std::u16string AppsKeyOf(const std::u16string& identity) {
    return u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvik." + identity;
}

std::u16string UninstallCommand(const TAppsEntry& entry, bool quiet) {
    return u"\"" + entry.Uninstaller + u"\" /UNINSTALL=" + entry.Identity + (quiet ? u" /S" : u"");
}

bool RegisterApp(const TAppsEntry& entry) {
    const std::u16string key = AppsKeyOf(entry.Identity);
    // Combined with &= so that one failed write does not stop the later ones; the result is false
    // if any write failed.
    bool written = true;
    const std::pair<const char16_t*, std::u16string> texts[] = {
        {u"DisplayName", entry.DisplayName},
        {u"DisplayVersion", entry.DisplayVersion},
        {u"Publisher", entry.Publisher},
        {u"InstallLocation", entry.InstallLocation},
        {u"UninstallString", UninstallCommand(entry, false)},
        {u"QuietUninstallString", UninstallCommand(entry, true)},
        {u"DisplayIcon", entry.Uninstaller},
    };
    for (const auto& [name, text] : texts) {
        // Empty fields are left unwritten, but the two uninstall strings always hold at least
        // their quotes and switch.
        if (!text.empty())
            written &= WriteCurrentUserString(key, name, text);
    }
    // Settings shows the size in KB, rounded up.
    written &=
        WriteCurrentUserDword(key, u"EstimatedSize", static_cast<uint32_t>((entry.InstalledBytes + 1023) / 1024));
    // NoModify and NoRepair are always set to 1, as removal is the only action offered.
    written &= WriteCurrentUserDword(key, u"NoModify", 1);
    written &= WriteCurrentUserDword(key, u"NoRepair", 1);
    return written;
}

// The whole key goes, with every value RegisterApp wrote.
bool UnregisterApp(const std::u16string& identity) { return DeleteCurrentUserKey(AppsKeyOf(identity)); }

}  // namespace orvik::installer
