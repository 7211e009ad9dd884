// The installer's command-line switches, for administrators and package
// managers: /S (/SILENT, /VERYSILENT), /IDE=Kalvex|Nimbra, /LOG=path, /?,
// /REINSTALL, /UNINSTALL=<package>,
// and /SUPPRESSMSGBOXES and /NORESTART, which other installers' command
// lines carry. Names and values are case-insensitive; "-" serves as well as
// "/"; each switch may be given once. Without switches the installer is the
// window it always was.
#pragma once

#include <string>
#include <vector>

namespace orvik::installer {

enum class TIdeSwitch { isNone, isKalvex, isNimbra };

struct TSetupSwitches {
    bool Silent = false;   // no window and no message box
    bool NoBoxes = false;  // /SUPPRESSMSGBOXES: no box about the command line either
    TIdeSwitch Ide = TIdeSwitch::isNone;
    std::u16string LogPath;            // empty: no log
    bool Reinstall = false;            // /REINSTALL: also the same or an older version over an installed one
    std::u16string UninstallIdentity;  // /UNINSTALL=<identity>: remove that package instead
    bool Help = false;
    // The first argument that was refused and why; empty when every one
    // was taken. The others are taken all the same, so that a refused
    // command line still knows its log and whether to be silent.
    std::u16string Error;

    // The command line asks that nothing be shown about it.
    bool Quiet() const { return Silent || NoBoxes; }
};

TSetupSwitches ParseSetupSwitches(const std::vector<std::u16string>& arguments);

// The text of /?: the switches and the exit codes (ASCII, kept as bytes:
// every package carries it).
extern const char* const kSetupSwitchesHelp;

}  // namespace orvik::installer
