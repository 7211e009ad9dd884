// The install run's first step when the package is already installed for
// the chosen IDE: the earlier install's unchanged files go (the copies then
// make the new version's anew; the never-overwrite rule still guards every
// file the package did not make), the changed ones stay and are named.
#include "installer/Upgrade.h"

#include "installer/InstallLog.h"
#include "installer/PackageRemoval.h"
#include "installer/SetupCore.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

bool ReinstallRequested = false;

namespace {

// The next number of a dotted version from `at`; 0 when none is left.
int64_t NextNumber(const std::u16string& version, size_t& at) {
    int64_t number = 0;
    for (; at < version.size() && version[at] >= u'0' && version[at] <= u'9'; ++at)
        number = number * 10 + (version[at] - u'0');
    if (at < version.size() && version[at] == u'.')
        ++at;
    else
        at = version.size();
    return number;
}

}  // namespace

int CompareVersions(const std::u16string& a, const std::u16string& b) {
    size_t atA = 0, atB = 0;
    while (atA < a.size() || atB < b.size()) {
        const int64_t numberA = NextNumber(a, atA), numberB = NextNumber(b, atB);
        if (numberA != numberB)
            return numberA < numberB ? -1 : 1;
    }
    return 0;
}

std::optional<TSetupOutcome> TSetupCore::PrepareUpgrade() {
    const std::u16string listPath = InstalledListPath(UninstallFolder(), Identity());
    const std::optional<TInstalledPackage> earlier =
        UninstallFolder().empty() ? std::nullopt : LoadInstalledPackage(listPath);
    if (!earlier)
        return std::nullopt;
    const std::u16string from = earlier->Version, to = script_.Version;
    if (CompareVersions(to, from) <= 0 && !ReinstallRequested) {
        const std::u16string text = u"Version " + from + u" of " + script_.Title + u" is already installed for the " +
                                    chosen_->Word() + u" IDE; version " + to +
                                    u" was not installed and nothing was changed (/REINSTALL installs it anyway).";
        completionText_ = text;
        LogLine(text);
        return TSetupOutcome{TSetupExit::seInstalled, text, TBoxKind::bkMessageBox, text, u"Setup"};
    }
    LogLine(u"Upgrade from version " + from + u" to " + to);
    completionText_ = u"The package files for the " + chosen_->Word() +
                      u" IDE have been successfully installed onto your machine: upgrade from version " + from +
                      u" to " + to;
    RemoveEarlierFiles(*earlier);
    return std::nullopt;
}

// The records go too, so that the new version's take their place; the
// earlier folders count as made by this install while they hold its files.
void TSetupCore::RemoveEarlierFiles(const TInstalledPackage& earlier) {
    const TRemoval removal = RemoveUnchangedFiles(earlier.Files);
    for (const std::u16string& record : earlier.Records)
        DeleteFileAt(record);
    createdFolders_ = earlier.Folders;
    for (const std::u16string& changed : removal.Changed)
        completionText_ += u"\r\nKept, changed since it was installed: " + changed;
}

}  // namespace orvik::installer
