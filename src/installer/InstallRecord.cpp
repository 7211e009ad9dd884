// The uninstall record of an installed package and the descriptor's copy.
// The files are installed whatever happens here, so every step is best
// effort: a problem is reported once and the run still ends as a success.
#include "archive/AbUtils.h"
#include "installer/InstallLog.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "installer/SetupCore.h"
#include "installer/UninstallRecord.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

namespace {

TSetupOutcome RecordProblem(const std::u16string& text) {
    return {TSetupExit::seInstalled, text, TBoxKind::bkMessageBox, text, u"ERROR"};
}

}  // namespace

void TSetupCore::LeaveUninstallRecord() {
    // The record and the descriptor are named after the package: a name
    // that is not a plain file name must not become part of a path.
    if (!IsPlainFileName(script_.PackageId)) {
        ContinueAfter(RecordProblem(u"No uninstall record was left: the package's name \"" + script_.PackageId +
                                    u"\" cannot be used as a file name."));
        return;
    }
    const TRecordPlaces places = RecordPlacesFor(script_.PackageId);
    try {
        WriteUninstallRecord(script_.Title, places, installedTargets_);
        LogLine(u"Uninstall record written: " + places.Record);
        CopyBesideInstall(places.Record, places.RecordCopy, ChosenPluginFolder);
    } catch (const EStreamError& error) {
        // Setup.exe runs from a folder the user cannot write to (a CD, a
        // read-only share, a protected folder).
        ContinueAfter(RecordProblem(u"The uninstall record could not be saved:\r\n" + error.Message()));
    }
    if (!script_.DescriptorKey.empty())
        CopyBesideInstall(TempFolder + script_.DescriptorKey, places.DescriptorCopy, ChosenPluginMcpFolder);
}

// A record or descriptor already at the target is kept; without the IDE's
// folder for it there is nowhere to copy to.
void TSetupCore::CopyBesideInstall(const std::u16string& source, const std::u16string& target,
                                   const std::u16string& ideFolder) {
    if (ideFolder.empty() || !FileExists(source))
        return;
    if (!ForceDirectories(PathPartOf(target)))
        return;
    presenter_.ShowProgress(target);
    CopyNewFile(source, target);
}

}  // namespace orvik::installer
