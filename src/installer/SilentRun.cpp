#include "installer/SilentRun.h"

#include "installer/SetupCore.h"

namespace orvik::installer {

namespace {

// A problem that would fail the run stops it; the others (a record that
// could not be left) are in the log and the run goes on.
class TSilentPresenter : public TSetupPresenter {
public:
    bool ContinueAfter(const TSetupOutcome& problem) override { return !problem.Failed(); }
    bool ContinueUnpack(const TUnpackProgress&) override { return true; }
    void ShowProgress(const std::u16string&, TFileStep) override {}
};

}  // namespace

TSetupExit RunSilently(const std::u16string& programFile, TIdeSwitch requestedIde) {
    TSilentPresenter presenter;
    TSetupCore core(programFile, presenter);
    TSetupOutcome outcome = core.Start(requestedIde);
    if (!outcome.Failed())
        outcome = core.CheckInstallable();
    if (outcome.Failed())
        return outcome.Exit;
    core.Choose(core.IdeChoice());
    return core.Install().Exit;
}

}  // namespace orvik::installer
