/*
 * Removes the installed package named by /UNINSTALL=. RunUninstall wraps TUninstall::Run, which
 * first finds and loads the package's file list. Unless the run is silent, it then asks for
 * confirmation, and afterwards removes the files unchanged since install. When some files cannot
 * be removed, only those stay listed and the package stays registered. Otherwise the records, the
 * list and the programs-list entry are deleted. Every message goes to the log and, unless silent,
 * to a box; a std::exception that escapes becomes seUnexpectedError.
 */
#include "installer/UninstallRun.h"

#include "archive/AbUtils.h"
#include "installer/AppsRegistration.h"
#include "installer/Global.h"
#include "installer/InstallLog.h"
#include "installer/InstalledFiles.h"
#include "installer/PackageRemoval.h"
#include "installer/PathText.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>

namespace orvik::installer {

namespace {

// A box lists this many names at most; the log has them all.
constexpr size_t kNamesShown = 15;

// Each name is preceded by CR LF so that it follows the box's lead text. Twenty paths give fifteen
// lines and then "... and 5 more".
std::u16string Names(const std::vector<std::u16string>& paths) {
    std::u16string text;
    for (size_t i = 0; i < paths.size() && i < kNamesShown; ++i)
        text += u"\r\n" + paths[i];
    if (paths.size() > kNamesShown)
        text += u"\r\n... and " + IntToStr(static_cast<int64_t>(paths.size() - kNamesShown)) + u" more";
    return text;
}

std::u16string Label(const TInstalledPackage& package) {
    return package.Title + u" (version " + package.Version + u", " + package.Ide + u" IDE)";
}

// The list's path: beside the program first, where the install placed it.
std::optional<std::u16string> FindList(const std::u16string& programFile, const std::u16string& identity) {
    // An empty identity, or one IsPlainFileName rejects, finds nothing, so the identity is only
    // ever joined to a folder as a file name.
    if (identity.empty() || !IsPlainFileName(identity))
        return std::nullopt;
    // Searched in this order: the program's own folder, then Kalvex's, then Nimbra's plugin
    // Uninstall folder. The first folder holding the list wins.
    for (const std::u16string& folder : {PathPartOf(programFile), GetPluginFolder(TIde::Kalvex) + u"Uninstall\\",
                                         GetPluginFolder(TIde::Nimbra) + u"Uninstall\\"}) {
        // A folder equal to "Uninstall\\" comes from an empty plugin folder and would be a
        // relative path, so it is skipped.
        if (folder != u"Uninstall\\" && FileExists(InstalledListPath(folder, identity)))
            return InstalledListPath(folder, identity);
    }
    return std::nullopt;
}

class TUninstall {
public:
    TUninstall(TApplication& application, bool silent) : application_(application), silent_(silent) {}

    TSetupExit Run(const std::u16string& programFile, const std::u16string& identity) {
        const std::optional<std::u16string> listPath = FindList(programFile, identity);
        const std::optional<TInstalledPackage> package = listPath ? LoadInstalledPackage(*listPath) : std::nullopt;
        // A missing list and a list that does not load both end as seNotInstalled.
        if (!package) {
            Tell(u"Nothing is installed under the name \"" + identity + u"\": there is nothing to remove.",
                 kMbIconWarning);
            return TSetupExit::seNotInstalled;
        }
        if (!Confirmed(*package)) {
            LogLine(u"Not removed: the user declined");
            return TSetupExit::seUserCancelled;
        }
        return Remove(*package, *listPath);
    }

private:
    bool Confirmed(const TInstalledPackage& package) {
        // A silent run counts as a yes.
        if (silent_)
            return true;
        std::vector<std::u16string> paths;
        for (const TInstalledFile& file : package.Files)
            paths.push_back(file.Path);
        return application_.MessageBox(u"Remove " + Label(package) + u"?\r\n\r\nThese files will be removed unless " +
                                           u"they were changed after they were installed:" + Names(paths),
                                       application_.Title(), kMbYesNo | kMbIconWarning) == kIdYes;
    }

    TSetupExit Remove(TInstalledPackage package, const std::u16string& listPath) {
        LogLine(u"Removing " + Label(package));
        // RemoveUnchangedFiles sorts out the files that were changed, which are kept on purpose,
        // from those that could not be removed.
        const TRemoval removal = RemoveUnchangedFiles(package.Files);
        RemoveEmptyFolders(package.Folders);
        // Any file that could not be removed keeps the list, the records and the registration in
        // place.
        if (!removal.Unremoved.empty())
            return KeepForLater(package, listPath, removal);
        for (const std::u16string& record : package.Records)
            DeleteFileAt(record);
        DeleteFileAt(listPath);
        // A failed unregistration is only logged; the removal still ends in success.
        if (!UnregisterApp(package.Identity))
            LogLine(u"Could not remove the entry from the list of programs: " + AppsKeyOf(package.Identity));
        std::u16string text = Label(package) + u" was removed.";
        if (!removal.Changed.empty())
            text +=
                u"\r\n\r\nThese files were changed after they were installed and were kept:" + Names(removal.Changed);
        Tell(text, kMbIconInformation);
        return TSetupExit::seInstalled;
    }

    // Files in use stay listed, and the package registered, so that a
    // later run can finish.
    TSetupExit KeepForLater(TInstalledPackage& package, const std::u16string& listPath, const TRemoval& removal) {
        // Drops every file not in Unremoved, so the saved list names only what a later run must
        // still remove.
        std::erase_if(package.Files, [&](const TInstalledFile& file) {
            return std::find(removal.Unremoved.begin(), removal.Unremoved.end(), file.Path) == removal.Unremoved.end();
        });
        // A failed save is only logged, so the user still gets the box and seInstallFailed.
        try {
            SaveInstalledPackage(package, listPath);
        } catch (const Exception& error) {
            LogLine(error.Message());
        }
        Tell(u"These files of " + Label(package) + u" could not be removed (close the programs that use them and " +
                 u"run the uninstaller again):" + Names(removal.Unremoved),
             kMbIconError);
        return TSetupExit::seInstallFailed;
    }

    // Every message is logged, whether or not a box is shown.
    void Tell(const std::u16string& text, uint32_t icon) {
        LogLine(text);
        if (!silent_)
            application_.MessageBox(text, application_.Title(), kMbOk | icon);
    }

    TApplication& application_;
    bool silent_;
};

}  // namespace

TSetupExit RunUninstall(TApplication& application, const std::u16string& programFile, const std::u16string& identity,
                        bool silent) {
    try {
        return TUninstall(application, silent).Run(programFile, identity);
    } catch (const std::exception& error) {
        // The error's text goes to the log only; no box is shown here, even when the run is not
        // silent.
        LogLine(u"Unexpected error: " + ErrorMessageOf(error));
        return TSetupExit::seUnexpectedError;
    }
}

}  // namespace orvik::installer
