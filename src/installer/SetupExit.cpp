/*
 * Logs every stop reason, and in a silent run ends it by throwing `ESilentStop` with the exit
 * code.
 */
#include "installer/SetupExit.h"

#include "installer/InstallLog.h"

namespace orvik::installer {

bool SilentSetup = false;

void StopIfSilent(TSetupExit code, const std::u16string& what) {
    LogLine(what);
    // With `SilentSetup` false the call only logs and returns, and the caller carries on.
    if (SilentSetup)
        throw ESilentStop(code, what);
}

}  // namespace orvik::installer
