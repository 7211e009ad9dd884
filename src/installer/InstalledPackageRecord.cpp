// Beside the IDE's record, the package's own account of a successful
// install: the list of what this run made, the uninstaller and the entry in
// Windows' list of programs. Like the record, each is best effort: the
// files are installed whatever happens here, and a problem is reported once.
#include "archive/AbUtils.h"
#include "installer/AppsRegistration.h"
#include "installer/InstallLog.h"
#include "installer/PackageIdentity.h"
#include "installer/PackageRemoval.h"
#include "installer/PathText.h"
#include "installer/SetupCore.h"
#include "installer/UninstallRecord.h"
#include "installer/UninstallerCopy.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/ProgramVersion.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace orvik::installer {

namespace {

std::u16string WithoutTrailingBackslash(std::u16string folder) {
    if (folder.size() > 3 && folder.ends_with(u'\\'))
        folder.pop_back();
    return folder;
}

// The deepest folder that holds every file, with its final "\".
std::u16string CommonFolder(const std::vector<TInstalledFile>& files) {
    if (files.empty())
        return {};
    std::u16string common = PathPartOf(files.front().Path);
    for (const TInstalledFile& file : files) {
        while (!common.empty() && !file.Path.starts_with(common))
            common = PathPartOf(WithoutTrailingBackslash(common.substr(0, common.size() - 1)));
    }
    return common;
}

// The folders that hold a file this run installed, by upper-case path.
std::set<std::u16string> FoldersHolding(const std::vector<TInstalledFile>& files) {
    std::set<std::u16string> folders;
    for (const TInstalledFile& file : files) {
        for (std::u16string at = WithoutTrailingBackslash(PathPartOf(OsUpperCase(file.Path)));
             at.size() > 3 && folders.insert(at).second;)
            at = WithoutTrailingBackslash(PathPartOf(at));
    }
    return folders;
}

}  // namespace

std::u16string TSetupCore::Identity() const { return PackageIdentity(script_); }

std::u16string TSetupCore::UninstallFolder() const {
    return ChosenPluginFolder.empty() ? u"" : ChosenPluginFolder + u"Uninstall\\";
}

// Our uninstaller where the record says it is, or under a name of its own
// when another program (the IDE's own uninstaller) has that name.
std::u16string TSetupCore::ChooseUninstaller() {
    const std::u16string named = UninstallFolder() + u"setup.exe";
    const std::u16string own = UninstallFolder() + u"OrvikUninstall.exe";
    for (const std::u16string& path : {named, own}) {
        if (payloadStart_ && PlaceUninstaller(programFile_, *payloadStart_, path)) {
            LogLine(u"Uninstaller placed: " + path);
            return path;
        }
    }
    return FileExists(own) ? own : u"";
}

void TSetupCore::RecordInstalledPackage() {
    if (UninstallFolder().empty() || !ForceDirectories(UninstallFolder())) {
        LogLine(u"No list of the installed files was left: the IDE has no plugin folder to keep it in");
        return;
    }
    // An upgrade's earlier folders that the new version no longer fills. A
    // folder that holds one of this run's files is not looked at: on a big
    // package those lookups would take a good part of the run.
    const std::set<std::u16string> filled = FoldersHolding(createdFiles_);
    const auto unfilled = [&filled](const std::u16string& folder) { return !filled.contains(OsUpperCase(folder)); };
    std::vector<std::u16string> maybeEmpty;
    std::copy_if(createdFolders_.begin(), createdFolders_.end(), std::back_inserter(maybeEmpty), unfilled);
    RemoveEmptyFolders(maybeEmpty);
    std::erase_if(createdFolders_,
                  [&unfilled](const std::u16string& folder) { return unfilled(folder) && !DirectoryExists(folder); });
    TInstalledPackage package{Identity(), script_.Title,   script_.Version, chosen_->Word(), ChooseUninstaller(),
                              {},         createdFolders_, createdFiles_};
    // Every library package's record is ".ini", which is no one package's.
    const TRecordPlaces places = RecordPlacesFor(script_.PackageId);
    for (const std::u16string& copy : {places.RecordCopy, places.DescriptorCopy})
        if (!script_.PackageId.empty() && FileExists(copy))
            package.Records.push_back(copy);
    const std::u16string listPath = InstalledListPath(UninstallFolder(), package.Identity);
    try {
        SaveInstalledPackage(package, listPath);
        LogLine(u"List of the installed files written: " + listPath);
    } catch (const Exception& error) {
        ContinueAfter({TSetupExit::seInstalled,
                       u"The list of the installed files could not be saved:\r\n" + error.Message(),
                       TBoxKind::bkMessageBox,
                       u"The list of the installed files could not be saved:\r\n" + error.Message(), u"ERROR"});
        return;
    }
    RegisterInstalledPackage(package);
}

void TSetupCore::RegisterInstalledPackage(const TInstalledPackage& package) {
    TAppsEntry entry{package.Identity,
                     package.Title,
                     package.Version,
                     ProgramVersionText(u"CompanyName"),
                     CommonFolder(package.Files),
                     package.Uninstaller};
    for (const TInstalledFile& file : package.Files)
        entry.InstalledBytes += file.Check.Size;
    if (entry.Uninstaller.empty())
        LogLine(u"Not registered in the list of programs: no uninstaller could be placed");
    else if (RegisterApp(entry))
        LogLine(u"Registered in the list of programs: HKEY_CURRENT_USER\\" + AppsKeyOf(package.Identity));
    else
        LogLine(u"Could not register in the list of programs: HKEY_CURRENT_USER\\" + AppsKeyOf(package.Identity));
}

}  // namespace orvik::installer
