// The installer's rules, apart from any window: start-up (the IDEs'
// folders, the payload, the script, /IDE=), the install run and the
// uninstall record. Each step returns what happened as an outcome; the
// window (frmPluginInstall.h) and the silent run (SilentRun.h) run the same
// steps in the same order and only present the outcomes.
#pragma once

#include "installer/ExtractPayload.h"
#include "installer/IdeChoice.h"
#include "installer/IdeFolders.h"
#include "installer/InstallProgress.h"
#include "installer/InstalledFiles.h"
#include "installer/SetupOutcome.h"
#include "installer/SetupScript.h"
#include "installer/SetupSwitches.h"
#include "installer/UninstallRecord.h"
#include "platform/StringList.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

    // The package's name for its list, its entry in Windows' programs and
    // upgrades (PackageIdentity.h).
    std::u16string Identity() const;
    // What the completion panel says instead of the plain success text
    // after an upgrade or when this version is already there; else empty.
    const std::u16string& CompletionText() const { return completionText_; }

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
    // Moves (when `movable`) or copies the package file and checks the
    // target; crFailed when it does not hold the package file afterwards.
    TCopyResult InstallFile(const std::u16string& source, const TFileCheck& packed, const std::u16string& target,
                            bool movable);
    static TSetupOutcome PackageFileMissing(const std::u16string& source);
    // The package file's size and CRC-32 as its entry records them (the
    // unpack checked them); read from the file when the unpack did not make
    // it; nothing when it is missing.
    std::optional<TFileCheck> PackedCheckOf(const std::u16string& source) const;
    void CountSourceUses();
    // Lists the files this run installed (all of them after a whole run);
    // returns why the IDE was left without the record, empty when it has it.
    std::u16string LeaveUninstallRecord();
    void WriteRecordInIde(const TRecordPlaces& places);
    TSetupOutcome NoRecordLeft(const std::u16string& reason);

    // What this run made, for the package's own list
    // (InstalledPackageRecord.cpp): the list, the uninstaller and the
    // registration.
    void RecordInstalledPackage();
    std::u16string UninstallFolder() const;
    std::u16string ChooseUninstaller();
    void RegisterInstalledPackage(const TInstalledPackage& package);

    // An earlier install of the package (Upgrade.cpp): its unchanged files
    // removed before the copies; a value when this version must not be
    // installed over it.
    std::optional<TSetupOutcome> PrepareUpgrade();
    void RemoveEarlierFiles(const TInstalledPackage& earlier);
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
    std::map<std::u16string, TFileCheck> unpacked_;  // by upper-case path
    std::optional<int64_t> payloadStart_;            // in the program file
    TStringList installedTargets_;
    std::set<std::u16string> refusedFolders_;
    std::set<std::u16string> readyFolders_;     // by upper-case path: made or found this run
    std::map<std::u16string, int> sourceUses_;  // by upper-case path: lines still to install it
    std::vector<TInstalledFile> createdFiles_;
    std::vector<std::u16string> createdFolders_;  // outermost first
    std::u16string completionText_;
};

}  // namespace orvik::installer
