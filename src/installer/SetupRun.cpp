#include "installer/SetupRun.h"

#include "decompress/AbDfBase.h"
#include "installer/InstallLog.h"
#include "installer/SetupExit.h"
#include "installer/SetupSwitches.h"
#include "installer/SilentRun.h"
#include "installer/frmPluginInstall.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ProgramVersion.h"
#include "platform/SingleRun.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {

int Code(TSetupExit exit) { return static_cast<int>(exit); }

// Headed by the package's name and version, as orvik-pack wrote them.
void ShowSwitches(TApplication& application, const std::u16string& before) {
    application.MessageBox(before + ProgramVersionHeading() + FromUtf8(kSetupSwitchesHelp), application.Title(),
                           kMbOk | kMbIconInformation);
}

// The window as it always was; an error while it is made or run is
// reported, never a silent end of the program. Its exit code follows the
// silent run's table.
TSetupExit RunWindow(TApplication& application, const std::u16string& programFile, TIdeSwitch requestedIde) {
    try {
        const TFormSetup* form = application.CreateForm<TFormSetup>(programFile, requestedIde);
        application.Run();
        return form->ExitCode();
    } catch (...) {
        application.HandleException(nullptr);
        return TSetupExit::seUnexpectedError;
    }
}

// A second launch while the package installs (a natural reaction when
// nothing shows at once) would unpack and install it twice.
TSetupExit RefuseSecondRun(const TSingleRun& run, const TSetupSwitches& switches, const std::u16string& programFile) {
    LogLine(u"Another run of " + programFile + u" is in progress");
    if (!switches.Silent)
        run.ShowOtherRun();
    return TSetupExit::seAlreadyRunning;
}

// The run the switches ask for. A refused command line and /? show the
// switches, unless the command line asks that nothing be shown.
TSetupExit RunAsAsked(TApplication& application, const TSetupSwitches& switches, const std::u16string& programFile) {
    if (!switches.Error.empty()) {
        LogLine(switches.Error);
        if (!switches.Quiet())
            ShowSwitches(application, switches.Error + u"\r\n\r\n");
        return TSetupExit::seBadSwitch;
    }
    if (switches.Help) {
        if (!switches.Quiet())
            ShowSwitches(application, u"");
        return TSetupExit::seInstalled;
    }
    const TSingleRun run(SingleRunName(programFile));
    if (!run.First())
        return RefuseSecondRun(run, switches, programFile);
    LogLine(u"Orvik Packer setup: " + programFile + (switches.Silent ? u" (silent)" : u""));
    if (switches.Silent)
        return RunSilently(programFile, switches.Ide);
    const TSetupExit exit = RunWindow(application, programFile, switches.Ide);
    LogLine(u"Window closed");
    return exit;
}

}  // namespace

std::u16string SingleRunName(const std::u16string& programFile) {
    const std::u16string path = OsUpperCase(ExpandFileName(programFile));
    uint32_t crc = 0xFFFFFFFF;
    UpdateCrc32(crc, path.data(), static_cast<int32_t>(path.size() * sizeof(char16_t)));
    return u"OrvikSetup-" + IntToStr(~crc);
}

int RunSetup(TApplication& application, const std::vector<std::u16string>& arguments,
             const std::u16string& programFile) {
    const TSetupSwitches switches = ParseSetupSwitches(arguments);
    if (!switches.LogPath.empty()) {
        try {
            OpenInstallLog(switches.LogPath);
        } catch (const Exception& error) {
            if (switches.Quiet())
                return Code(TSetupExit::seUnexpectedError);
            application.ShowException(error);
        }
    }
    const TSetupExit exit = RunAsAsked(application, switches, programFile);
    LogLine(u"Exit code " + IntToStr(Code(exit)));
    CloseInstallLog();
    return Code(exit);
}

}  // namespace orvik::installer
