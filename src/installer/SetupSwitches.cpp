/*
 * Parses Setup.exe's command-line arguments into a TSetupSwitches record. ParseSetupSwitches goes
 * through the arguments in order. It uses Split's upper-cased name to refuse a repeated switch and
 * passes every other argument to Take, which either sets one field or returns the reason it
 * refuses. Only the first refusal becomes Error, and the argument's text is quoted in it.
 * Arguments after a refusal are still taken, so a refused command line still knows its log and its
 * silence. kSetupSwitchesHelp is the text shown for /?.
 */
#include "installer/SetupSwitches.h"

#include "platform/Text.h"

#include <algorithm>

namespace orvik::installer {

const char* const kSetupSwitchesHelp =
    "Setup.exe [/S] [/IDE=Kalvex|Nimbra] [/LOG=file] [/REINSTALL | /UNINSTALL=package]\r\n"
    "\r\n"
    "/S, /SILENT or /VERYSILENT\r\n"
    "\t\tinstall without a window or message box, for the\r\n"
    "\t\tIDE the window would preselect\r\n"
    "/IDE=Kalvex\tinstall for the Kalvex IDE (fails when it is not installed)\r\n"
    "/IDE=Nimbra\tinstall for the Nimbra18 IDE (fails when it is not installed)\r\n"
    "/LOG=file\twrite every step to this plain-text file, also when\r\n"
    "\t\tthe command line is refused\r\n"
    "/SUPPRESSMSGBOXES\tno box about the command line (/S shows none at all)\r\n"
    "/NORESTART\ttaken; this installer never restarts Windows\r\n"
    "/REINSTALL\tinstall also when the same or a newer version is installed\r\n"
    "/UNINSTALL=package\tremove the installed package of that name (its\r\n"
    "\t\tApps & Features entry's command carries it)\r\n"
    "/?\t\tthis list\r\n"
    "Each switch may be given once.\r\n"
    "\r\n"
    "Exit codes, with or without a window:\r\n"
    "0\tevery file installed and verified, or the package removed\r\n"
    "1602\tthe window was closed before the install completed, or\r\n"
    "\tthe removal was declined\r\n"
    "1603\ta file could not be installed (or removed)\r\n"
    "1605\t/UNINSTALL= names no installed package\r\n"
    "1619\tthe package inside Setup.exe cannot be read\r\n"
    "1620\tthe package has no setup script\r\n"
    "1639\ta switch Setup.exe does not take\r\n"
    "2001\tneither IDE is installed\r\n"
    "2002\tthe IDE named by /IDE= is not installed\r\n"
    "2003\tthe package is made for an IDE that is not installed\r\n"
    "2004\tthe setup script lists no file\r\n"
    "2005\tthe setup script's file lists differ in length\r\n"
    "2006\ta package file is missing from the package\r\n"
    "2007\ta destination names an unknown folder\r\n"
    "2008\tan unexpected error (the log has its text)";

namespace {

// The switch's name, upper-cased, and its value after "=" (empty when
// there is none); empty name when the argument is no switch.
std::pair<std::u16string, std::u16string> Split(const std::u16string& argument) {
    // An argument shorter than two characters, or one that starts with neither "/" nor "-", gives
    // an empty name, and Take refuses it as no switch.
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
        return {};
    const size_t equals = argument.find(u'=');
    const std::u16string name =
        AsciiUpperCase(argument.substr(1, equals == std::u16string::npos ? equals : equals - 1));
    // The value is everything after the first "=", so "/LOG=a=b" gives "a=b". "/LOG=" gives an
    // empty value even though an "=" is present.
    return {name, equals == std::u16string::npos ? u"" : argument.substr(equals + 1)};
}

// The comparison is exact, so callers pass upper-case candidates to match the already upper-cased
// name.
bool IsOneOf(const std::u16string& name, std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

// Takes the argument into `switches`; returns why not, or empty.
std::u16string Take(TSetupSwitches& switches, const std::u16string& argument) {
    const auto [name, value] = Split(argument);
    // This is tested apart from value.empty() because flag switches match only with no "=" at all.
    // "/S=" is therefore refused as no switch, while "/LOG=" reaches its own "needs a file name"
    // reason.
    const bool hasValue = argument.find(u'=') != std::u16string::npos;
    // The order of the chain matters: the empty-value test for /UNINSTALL comes before the branch
    // that stores the value. /IDE values are compared ignoring ASCII case, and any value other
    // than the two names is refused.
    if (!hasValue && IsOneOf(name, {u"S", u"SILENT", u"VERYSILENT"}))
        switches.Silent = true;
    else if (!hasValue && name == u"SUPPRESSMSGBOXES")
        switches.NoBoxes = true;
    else if (!hasValue && name == u"NORESTART")
        ;  // nothing to do: the installer never restarts Windows
    else if (!hasValue && name == u"REINSTALL")
        switches.Reinstall = true;
    else if (name == u"UNINSTALL" && value.empty())
        return u"/UNINSTALL= needs the package's name";
    else if (name == u"UNINSTALL")
        switches.UninstallIdentity = value;
    else if (!hasValue && name == u"?")
        switches.Help = true;
    else if (name == u"IDE" && SameTextAscii(value, u"Kalvex"))
        switches.Ide = TIdeSwitch::isKalvex;
    else if (name == u"IDE" && SameTextAscii(value, u"Nimbra"))
        switches.Ide = TIdeSwitch::isNimbra;
    else if (name == u"IDE")
        return u"/IDE= takes Kalvex or Nimbra";
    else if (name == u"LOG" && !value.empty())
        switches.LogPath = value;
    else if (name == u"LOG")
        return u"/LOG= needs a file name";
    else
        return u"it is not a switch of this installer (/? lists them)";
    // An empty reason tells ParseSetupSwitches that the argument was taken.
    return {};
}

}  // namespace

TSetupSwitches ParseSetupSwitches(const std::vector<std::u16string>& arguments) {
    TSetupSwitches switches;
    // Every argument's name goes in here, refused ones included, so a repeat is caught even when
    // its first use was refused.
    std::vector<std::u16string> given;
    for (const std::u16string& argument : arguments) {
        // A second /IDE= or /LOG= would silently override the first.
        const std::u16string name = Split(argument).first;
        // Names are already upper-cased, so "/log=a" and "-LOG=b" count as the same switch.
        // Arguments that are no switch all share the empty name and so match one another.
        const bool repeated = std::find(given.begin(), given.end(), name) != given.end();
        given.push_back(name);
        // A repeated argument never reaches Take, so the first value given stays in force.
        const std::u16string why = repeated ? u"each switch may be given once" : Take(switches, argument);
        // For "/X /S", Error quotes "/X" while Silent is still set by the later "/S".
        if (!why.empty() && switches.Error.empty())
            switches.Error = u"Setup.exe cannot take \"" + argument + u"\": " + why;
    }
    return switches;
}

}  // namespace orvik::installer
