/*
 * Holds the core's lifetime and the shared way its steps end. The destructor removes the
 * extraction folder once it has been set, `Stop` and `Unexpected` log a line and turn it into an
 * outcome, and `ContinueAfter` logs a problem before the presenter decides whether the step goes
 * on.
 */
#include "installer/SetupCore.h"

#include "installer/InstallLog.h"
#include "platform/FileSystem.h"
#include "ui/Application.h"

namespace orvik::installer {

TSetupCore::TSetupCore(std::u16string programFile, TSetupPresenter& presenter)
    : programFile_(std::move(programFile)), presenter_(presenter) {}

TSetupCore::~TSetupCore() {
    // `extractionFolder_` is set only once the payload folder has been made, so a core that
    // stopped before the unpack deletes nothing.
    if (!extractionFolder_.empty())
        DeleteFolderTree(extractionFolder_);
}

void TSetupCore::Release() {
    sourceFiles_.Clear();
    kalvex_.Targets.Clear();
    nimbra_.Targets.Clear();
}

TSetupOutcome TSetupCore::Stop(TSetupExit exit, const std::u16string& logText, TBoxKind box,
                               const std::u16string& boxText, const char16_t* boxCaption) {
    LogLine(logText);
    return {exit, logText, box, boxText, boxCaption};
}

TSetupOutcome TSetupCore::Unexpected(const std::exception& error) {
    // The box shows the bare message; only the log line carries the "Unexpected error: " prefix.
    const std::u16string message = ErrorMessageOf(error);
    return Stop(TSetupExit::seUnexpectedError, u"Unexpected error: " + message, TBoxKind::bkErrorReport, message);
}

bool TSetupCore::ContinueAfter(const TSetupOutcome& problem) {
    // Logged before asking, so the log holds the problem whether the presenter goes on or stops.
    LogLine(problem.LogText);
    return presenter_.ContinueAfter(problem);
}

}  // namespace orvik::installer
