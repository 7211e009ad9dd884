// The installer's command-line switches, for administrators and package
// managers: /S (/SILENT), /IDE=Kalvex|Nimbra, /LOG=path and /?. Names and
// values are case-insensitive; "-" serves as well as "/". Without switches
// the installer is the window it always was.
#pragma once

#include "platform/Exceptions.h"

#include <string>
#include <vector>

namespace orvik::installer {

enum class TIdeSwitch { isNone, isKalvex, isNimbra };

struct TSetupSwitches {
    bool Silent = false;  // no window and no message box
    TIdeSwitch Ide = TIdeSwitch::isNone;
    std::u16string LogPath;  // empty: no log
    bool Help = false;
};

// A switch that is not one of the above, or one without its value.
class ESetupSwitchError : public Exception {
    using Exception::Exception;
};

// Raises ESetupSwitchError naming the first argument it cannot take. /S is
// taken even then (SilentRequested), so that a bad command line of a silent
// run still shows no box.
TSetupSwitches ParseSetupSwitches(const std::vector<std::u16string>& arguments);
bool SilentRequested(const std::vector<std::u16string>& arguments);

// The text of /?: the switches and the exit codes of a silent run.
extern const char16_t* const kSetupSwitchesHelp;

}  // namespace orvik::installer
