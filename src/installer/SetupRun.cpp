#include "installer/SetupRun.h"

#include "installer/InstallLog.h"
#include "installer/SetupExit.h"
#include "installer/SetupSwitches.h"
#include "installer/frmPluginInstall.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

#include <optional>

namespace orvik::installer {

namespace {

int Code(TSetupExit exit) { return static_cast<int>(exit); }

void ShowSwitches(TApplication& application, const std::u16string& before) {
    application.MessageBox(before + kSetupSwitchesHelp, application.Title(), kMbOk | kMbIconInformation);
}

// The window as it always was; an error while it is made or run is
// reported, never a silent end of the program.
int RunWindow(TApplication& application, const std::u16string& programFile) {
    try {
        application.CreateForm<TFormSetup>(programFile);
        application.Run();
    } catch (...) {
        application.HandleException(nullptr);
        return 1;
    }
    return 0;
}

// The steps the window would run, without showing it: start-up, the IDE it
// would preselect (or /IDE=), the install run. The first condition that
// would show a box ends the run with its code.
TSetupExit RunSilently(TApplication& application, const std::u16string& programFile) {
    std::optional<TSetupExit> stop;
    application.OnException = [&](const std::exception& error) {
        if (stop)
            return;
        const auto* silent = dynamic_cast<const ESilentStop*>(&error);
        stop = silent ? silent->Code : TSetupExit::seUnexpectedError;
        if (!silent)
            LogLine(u"Unexpected error: " + FromUtf8(error.what()));
        application.Terminate();
    };
    TFormSetup* form = application.CreateForm<TFormSetup>(programFile);
    if (!stop && !form->IdeChosen()) {
        LogLine(u"The IDE this package is made for is not installed");
        stop = TSetupExit::sePackageIdeMissing;
    }
    if (!stop)
        application.RunEvent([form](TObject* sender) { form->butInstallClick(sender); }, form);
    application.OnException = nullptr;
    if (stop)
        return *stop;
    return form->InstallSucceeded() ? TSetupExit::seInstalled : TSetupExit::seInstallFailed;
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
    SilentSetup = switches.Silent;
    RequestedIde = switches.Ide;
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
        const int code = RunWindow(application, programFile);
        LogLine(u"Window closed");
        CloseInstallLog();
        return code;
    }
    const TSetupExit exit = RunSilently(application, programFile);
    LogLine(u"Exit code " + IntToStr(Code(exit)));
    CloseInstallLog();
    return Code(exit);
}

}  // namespace orvik::installer
