// Start-up: the IDEs' folders, the payload, the script and /IDE=, in the
// order the window has always run them.
#include "installer/ExtractPayload.h"
#include "installer/InstallLog.h"
#include "installer/SetupCore.h"
#include "installer/SetupPaths.h"
#include "installer/UnpackProgress.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik::installer {

// The order matters: `FindIdes` fills TempFolder and SetupIniPath, `UnpackPayload` writes
// setup.ini there for `ReadScript`, and `ApplyIdeSwitch` works on the choice the script has
// already narrowed. An exception from any step, the switch included, becomes a seUnexpectedError
// outcome.
TSetupOutcome TSetupCore::Start(TIdeSwitch requested) {
    try {
        for (TSetupOutcome (TSetupCore::*step)() :
             {&TSetupCore::FindIdes, &TSetupCore::UnpackPayload, &TSetupCore::ReadScript}) {
            if (TSetupOutcome outcome = (this->*step)(); outcome.Failed())
                return outcome;
        }
        return ApplyIdeSwitch(requested);
    } catch (const std::exception& error) {
        return Unexpected(error);
    }
}

TSetupOutcome TSetupCore::FindIdes() {
    // Sets the path globals that the unpack and the script read use later.
    SetupPaths(programFile_);
    kalvex_ = TIdeFolders::Read(TIde::Kalvex);
    nimbra_ = TIdeFolders::Read(TIde::Nimbra);
    // The installed flags go in Nimbra first, then Kalvex.
    ideChoice_ = TIdeChoice::FromInstalled(nimbra_.Installed(), kalvex_.Installed());
    LogLine(u"Kalvex IDE: " + (ideChoice_.KalvexEnabled ? kalvex_.Ide : u"not installed"));
    LogLine(u"Nimbra18 IDE: " + (ideChoice_.NimbraEnabled ? nimbra_.Ide : u"not installed"));
    if (ideChoice_.NoneInstalled()) {
        const std::u16string text = u"Nimbra18 IDE and Kalvex IDE\r\nNot Installed";
        // The run stops before anything is unpacked, so no extraction folder is left for the
        // destructor.
        return Stop(TSetupExit::seNoIdeInstalled, text, TBoxKind::bkErrorDialog, text);
    }
    return {};
}

namespace {

std::u16string Megabytes(int64_t bytes, bool roundUp) {
    constexpr int64_t mb = 1024 * 1024;
    // For example, 1,048,577 bytes rounds up to "2 MB" and down to "1 MB". The message rounds the
    // need up and the free space down, so it never understates the shortfall.
    return IntToStr((bytes + (roundUp ? mb - 1 : 0)) / mb) + u" MB";
}

}  // namespace

TSetupOutcome TSetupCore::UnpackPayload() {
    ForceDirectories(TempFolder);
    // Set as soon as the folder exists, so the destructor removes it also after a cancel or a
    // failed unpack.
    extractionFolder_ = TempFolder;
    TUnpackReport report = ExtractPayload(programFile_, TempFolder, WatchUnpack(presenter_));
    // Kept whatever the report says, before any failure check.
    unpacked_ = std::move(report.Unpacked);
    payloadStart_ = report.PayloadStart;
    // Logged first, so the log lists entries that failed even when the outcome reports a cancel or
    // a lack of room.
    for (const std::u16string& entryError : report.EntryErrors)
        LogLine(u"Not unpacked: " + entryError);
    // The checks run in a fixed order: cancel, no room, archive error, then failed entries; only
    // the first that applies is reported.
    if (report.Cancelled)
        return Stop(TSetupExit::seUserCancelled, u"Unpacking cancelled");
    if (report.NoRoom)
        return NoRoomToUnpack(report);
    if (!report.ArchiveError.empty()) {
        // The log carries the archive's reason, while the box says only "Extract error".
        return Stop(TSetupExit::sePayloadUnreadable, u"Extract error: " + report.ArchiveError, TBoxKind::bkErrorDialog,
                    u"Extract error");
    }
    // Nothing may be installed from a payload that is not whole: a damaged
    // download would otherwise be half-installed.
    if (!report.EntryErrors.empty()) {
        // For example, three failed entries give "3 of its files could not be unpacked".
        const std::u16string text =
            u"The package is damaged: " + IntToStr(static_cast<int64_t>(report.EntryErrors.size())) +
            u" of its files could not be unpacked. Nothing was installed. Please download the package again.";
        return Stop(TSetupExit::sePayloadUnreadable, u"Extract error: " + text, TBoxKind::bkErrorDialog,
                    u"Extract error\r\n" + text);
    }
    LogLine(u"Payload unpacked into " + TempFolder);
    return {};
}

TSetupOutcome TSetupCore::NoRoomToUnpack(const TUnpackReport& report) {
    const std::u16string text = u"There is not enough free space to unpack the package into\r\n" + TempFolder +
                                u"\r\nIt needs " + Megabytes(report.NeededBytes, true) + u"; the drive has " +
                                Megabytes(report.FreeBytes, false) +
                                u" free. Nothing was installed. Free some space on that drive and run the "
                                u"setup again.";
    return Stop(TSetupExit::seNoRoomToUnpack, text, TBoxKind::bkErrorDialog, text);
}

TSetupOutcome TSetupCore::ReadScript() {
    // A payload that unpacked without setup.ini ends the run with 1620.
    if (!FileExists(SetupIniPath)) {
        const std::u16string text = u"FILE INI ERROR\r\n" + SetupIniPath;
        return Stop(TSetupExit::seScriptMissing, text, TBoxKind::bkErrorDialog, text);
    }
    TStringList lines;
    lines.LoadFromFile(SetupIniPath);
    script_ = ReadSetupScript(lines);
    // Set before the shorthand and count checks, so it stays true when one of them stops the
    // start-up.
    scriptRead_ = true;
    script_.ApplyInstallTo(ideChoice_);
    for (const TScriptFileLine& line : script_.FileLines) {
        if (!line.UnknownShorthand)
            continue;
        // Each unknown destination asks again, one problem per line. A refusal returns exit 2007,
        // while going on keeps that line's target empty.
        const TSetupOutcome problem{TSetupExit::seUnknownShorthand, u"Unknown shorthand in " + line.Destination,
                                    TBoxKind::bkMessageBox, u"Unknown shorthand please report", u"ERROR"};
        if (!ContinueAfter(problem))
            return problem;
    }
    // The lists are built only once every shorthand problem has been accepted.
    sourceFiles_ = script_.Sources(TempFolder);
    kalvex_.Targets = script_.Targets(kalvex_, SystemFolder);
    nimbra_.Targets = script_.Targets(nimbra_, SystemFolder);
    const std::u16string countError = ScriptCountError({sourceFiles_, nimbra_.Targets, kalvex_.Targets});
    if (!countError.empty()) {
        // An empty Nimbra list maps to 2004, any other count error to 2005, to match the "1" and
        // "2" texts.
        return Stop(nimbra_.Targets.Count() == 0 ? TSetupExit::seNoFiles : TSetupExit::seFileListsDiffer, countError,
                    TBoxKind::bkErrorDialog, countError);
    }
    LogLine(u"Script: \"" + script_.Title + u"\", " + IntToStr(sourceFiles_.Count()) + u" files");
    return {};
}

TSetupOutcome TSetupCore::ApplyIdeSwitch(TIdeSwitch requested) {
    // Without /IDE= the choice stays as the IDE check and the script left it.
    if (requested == TIdeSwitch::isNone)
        return {};
    const bool kalvex = requested == TIdeSwitch::isKalvex;
    const std::u16string name = kalvex ? u"Kalvex IDE" : u"Nimbra18 IDE";
    // The installed test comes first, so an absent IDE reports 2002 even when the script also
    // excludes it.
    if (!(kalvex ? kalvex_ : nimbra_).Installed()) {
        const std::u16string text = u"The " + name + u" asked for by /IDE= is not installed";
        return Stop(TSetupExit::seRequestedIdeMissing, text, TBoxKind::bkErrorDialog, text);
    }
    // An installed IDE that the script's InstallTo disabled is refused with 2003.
    if (!(kalvex ? ideChoice_.KalvexEnabled : ideChoice_.NimbraEnabled)) {
        const std::u16string text = u"This package is not made for the " + name;
        return Stop(TSetupExit::sePackageIdeMissing, text, TBoxKind::bkErrorDialog, text);
    }
    // Checking the requested IDE overrides whichever IDE `ApplyInstallTo` checked.
    if (kalvex)
        ideChoice_.CheckKalvex();
    else
        ideChoice_.CheckNimbra();
    return {};
}

// The script names only IDEs that are not installed: there is nowhere to
// install to, and the window says why on its setup panel.
TSetupOutcome TSetupCore::CheckInstallable() {
    // Usually called after `Start`, when both the script and /IDE= have acted on the choice.
    if (ideChoice_.AnyChecked())
        return {};
    const std::u16string text = u"The IDE this package is made for is not installed on your computer.";
    return Stop(TSetupExit::sePackageIdeMissing, text, TBoxKind::bkNone, text);
}

}  // namespace orvik::installer
