#include "installer/SetupRun.h"

#include "installer/InstallLog.h"
#include "installer/SetupExit.h"
#include "installer/SetupSwitches.h"
#include "installer/SilentRun.h"
#include "installer/frmPluginInstall.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {

int Code(TSetupExit exit) { return static_cast<int>(exit); }

void ShowSwitches(TApplication& application, const std::u16string& before) {
    application.MessageBox(before + kSetupSwitchesHelp, application.Title(), kMbOk | kMbIconInformation);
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

}  // namespace

int RunSetup(TApplication& application, const std::vector<std::u16string>& arguments,
             const std::u16string& programFile) {
    TSetupSwitches switches;
    try {
        switches = ParseSetupSwitches(arguments);
    } catch (const ESetupSwitchError& error) {
        if (!SilentRequested(arguments))
            ShowSwitches(application, error.Message() + u"\r\n\r\n");
        return Code(TSetupExit::seBadSwitch);
    }
    if (switches.Help) {
        ShowSwitches(application, u"");
        return 0;
    }
    if (!switches.LogPath.empty()) {
        try {
            OpenInstallLog(switches.LogPath);
        } catch (const Exception& error) {
            if (switches.Silent)
                return Code(TSetupExit::seUnexpectedError);
            application.ShowException(error);
        }
    }
    LogLine(u"Orvik Packer setup: " + programFile + (switches.Silent ? u" (silent)" : u""));
    if (!switches.Silent) {
        const TSetupExit exit = RunWindow(application, programFile, switches.Ide);
        LogLine(u"Window closed, exit code " + IntToStr(Code(exit)));
        CloseInstallLog();
        return Code(exit);
    }
    const TSetupExit exit = RunSilently(programFile, switches.Ide);
    LogLine(u"Exit code " + IntToStr(Code(exit)));
    CloseInstallLog();
    return Code(exit);
}

}  // namespace orvik::installer
