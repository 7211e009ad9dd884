// The installer's rules, apart from any window: start-up (the IDEs'
// folders, the payload, the script, /IDE=), the install run and the
// uninstall record. Each step returns what happened as an outcome; the
// window (frmPluginInstall.h) and the silent run (SilentRun.h) run the same
// steps in the same order and only present the outcomes.
#pragma once

#include "installer/ExtractPayload.h"
#include "installer/IdeChoice.h"
#include "installer/IdeFolders.h"
#include "installer/SetupOutcome.h"
#include "installer/SetupScript.h"
#include "installer/SetupSwitches.h"
#include "installer/UninstallRecord.h"
#include "platform/StringList.h"

#include <map>
#include <set>
#include <string>

namespace orvik::installer {

class TSetupCore {
public:
    // `programFile` is the installer's own file, which carries the payload.
    TSetupCore(std::u16string programFile, TSetupPresenter& presenter);
    // The extraction folder goes with the core, however the run ended.
    ~TSetupCore();
    TSetupCore(const TSetupCore&) = delete;
    TSetupCore& operator=(const TSetupCore&) = delete;

    // Start-up in order (SetupStartup.cpp); a failed outcome ends it there.
    TSetupOutcome Start(TIdeSwitch requested);
    // Failed (2003) when the script leaves no installed IDE to install to.
    TSetupOutcome CheckInstallable();

    // The install run (InstallRun.cpp): every file to the IDE the choice
    // names, checked, then the uninstall record (InstallRecord.cpp).
    const TIdeFolders& Choose(const TIdeChoice& choice);
    TSetupOutcome Install();

    const TIdeChoice& IdeChoice() const { return ideChoice_; }
    bool ScriptRead() const { return scriptRead_; }
    const TSetupScript& Script() const { return script_; }
    const TIdeFolders& Kalvex() const { return kalvex_; }
    const TIdeFolders& Nimbra() const { return nimbra_; }
    const TStringList& SourceFiles() const { return sourceFiles_; }
    // Drops the file lists; nothing can be installed afterwards.
    void Release();

private:
    TSetupOutcome FindIdes();
    TSetupOutcome UnpackPayload();
    TSetupOutcome NoRoomToUnpack(const TUnpackReport& report);
    TSetupOutcome ReadScript();
    TSetupOutcome ApplyIdeSwitch(TIdeSwitch requested);
    TSetupOutcome CopyFiles();
    TSetupOutcome CopyPackageFile(int index);
    // Makes the folder; false when it cannot be made or was refused before.
    bool DestinationFolderReady(const std::u16string& folder);
    TSetupOutcome FolderRefused(const std::u16string& target);
    TSetupOutcome Cancelled();
    // True when the target holds the package file afterwards, moved (when
    // `movable`) or copied and checked, or kept from before the run.
    bool InstallFile(const std::u16string& source, const std::u16string& target, bool movable);
    void CountSourceUses();
    // Lists the files this run installed (all of them after a whole run);
    // returns why the IDE was left without the record, empty when it has it.
    std::u16string LeaveUninstallRecord();
    void WriteRecordInIde(const TRecordPlaces& places);
    TSetupOutcome NoRecordLeft(const std::u16string& reason);
    void CopyBesideInstall(const std::u16string& source, const std::u16string& target, const std::u16string& ideFolder);

    // Logs the outcome's line and returns it.
    static TSetupOutcome Stop(TSetupExit exit, const std::u16string& logText, TBoxKind box = TBoxKind::bkNone,
                              const std::u16string& boxText = {}, const char16_t* boxCaption = u"");
    static TSetupOutcome Unexpected(const std::exception& error);
    // Logs the problem and asks the presenter whether to go on.
    bool ContinueAfter(const TSetupOutcome& problem);

    std::u16string programFile_;
    TSetupPresenter& presenter_;
    TIdeFolders kalvex_, nimbra_;
    const TIdeFolders* chosen_ = &kalvex_;
    TIdeChoice ideChoice_;
    std::u16string extractionFolder_;  // empty until made
    TSetupScript script_;
    bool scriptRead_ = false;
    TStringList sourceFiles_;
    TStringList installedTargets_;
    std::set<std::u16string> refusedFolders_;
    std::map<std::u16string, int> sourceUses_;  // by upper-case path: lines still to install it
};

}  // namespace orvik::installer
