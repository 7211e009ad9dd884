// The uninstall record of an installed package and the descriptor's copy.
// The files are installed whatever happens here, so every step goes on
// after a problem; a run that leaves the IDE without its record says so.
#include "archive/AbUtils.h"
#include "installer/InstallLog.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "installer/SetupCore.h"
#include "installer/UninstallRecord.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

std::u16string TSetupCore::LeaveUninstallRecord() {
    // The record and the descriptor are named after the package: a name
    // that is not a plain file name must not become part of a path.
    if (!IsPlainFileName(script_.PackageId)) {
        return u"No uninstall record was left: the package's name \"" + script_.PackageId +
               u"\" cannot be used as a file name.";
    }
    const TRecordPlaces places = RecordPlacesFor(script_.PackageId);
    std::u16string besideError;
    try {
        WriteUninstallRecord(script_.Title, places, installedTargets_);
        LogLine(u"Uninstall record written: " + places.Record);
        CopyBesideInstall(places.Record, places.RecordCopy, ChosenPluginFolder);
    } catch (const EFilerError& error) {
        // Setup.exe runs from a folder the user cannot write to (a CD, a
        // read-only share, a protected folder).
        besideError = error.Message();
        LogLine(u"The uninstall record could not be saved beside Setup.exe: " + besideError);
        WriteRecordInIde(places);
    }
    if (!script_.DescriptorKey.empty())
        CopyBesideInstall(TempFolder + script_.DescriptorKey, places.DescriptorCopy, ChosenPluginMcpFolder);
    // An IDE without a plugin folder has no place for the record: the one
    // beside Setup.exe is all there is.
    if (ChosenPluginFolder.empty())
        return besideError.empty() ? u"" : u"The uninstall record could not be saved:\r\n" + besideError;
    if (FileExists(places.RecordCopy))
        return {};
    return u"No uninstall record was left in the IDE's folder\r\n" + PathPartOf(places.RecordCopy) +
           (besideError.empty() ? u"" : u"\r\n" + besideError);
}

// In place of the copy of a record that could not be saved beside
// Setup.exe; a record already there is kept, as a copy would keep it.
void TSetupCore::WriteRecordInIde(const TRecordPlaces& places) {
    if (ChosenPluginFolder.empty() || FileExists(places.RecordCopy) || !ForceDirectories(PathPartOf(places.RecordCopy)))
        return;
    TRecordPlaces inIde = places;
    inIde.Record = places.RecordCopy;
    try {
        WriteUninstallRecord(script_.Title, inIde, installedTargets_);
        LogLine(u"Uninstall record written: " + inIde.Record);
    } catch (const EFilerError& error) {
        LogLine(u"The uninstall record could not be saved in the IDE: " + error.Message());
    }
}

// A record or descriptor already at the target is kept; without the IDE's
// folder for it there is nowhere to copy to.
void TSetupCore::CopyBesideInstall(const std::u16string& source, const std::u16string& target,
                                   const std::u16string& ideFolder) {
    if (ideFolder.empty() || !FileExists(source))
        return;
    if (!ForceDirectories(PathPartOf(target)))
        return;
    // Every package file is written by now.
    presenter_.ShowProgress(target, {sourceFiles_.Count(), sourceFiles_.Count()});
    CopyNewFile(source, target);
}

}  // namespace orvik::installer
