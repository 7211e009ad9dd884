#include "installer/SetupSwitches.h"

#include "platform/Text.h"

namespace orvik::installer {

const char16_t* const kSetupSwitchesHelp =
    u"Setup.exe [/S] [/IDE=Kalvex|Nimbra] [/LOG=file]\r\n"
    u"\r\n"
    u"/S or /SILENT\tinstall without a window or message box, for the\r\n"
    u"\t\tIDE the window would preselect\r\n"
    u"/IDE=Kalvex\tinstall for the Kalvex IDE (fails when it is not installed)\r\n"
    u"/IDE=Nimbra\tinstall for the Nimbra18 IDE (fails when it is not installed)\r\n"
    u"/LOG=file\twrite every step to this plain-text file\r\n"
    u"/?\t\tthis list\r\n"
    u"\r\n"
    u"Exit codes, with or without a window:\r\n"
    u"0\tevery file installed and verified\r\n"
    u"1602\tthe window was closed before the install completed\r\n"
    u"1603\ta file could not be installed\r\n"
    u"1619\tthe package inside Setup.exe cannot be read\r\n"
    u"1620\tthe package has no setup script\r\n"
    u"1639\tan unknown switch\r\n"
    u"2001\tneither IDE is installed\r\n"
    u"2002\tthe IDE named by /IDE= is not installed\r\n"
    u"2003\tthe package is made for an IDE that is not installed\r\n"
    u"2004\tthe setup script lists no file\r\n"
    u"2005\tthe setup script's file lists differ in length\r\n"
    u"2006\ta package file is missing from the package\r\n"
    u"2007\ta destination names an unknown folder\r\n"
    u"2008\tan unexpected error (the log has its text)";

namespace {

// The switch's name, upper-cased, and its value after "=" (empty when
// there is none); empty name when the argument is no switch.
std::pair<std::u16string, std::u16string> Split(const std::u16string& argument) {
    if (argument.size() < 2 || (argument[0] != u'/' && argument[0] != u'-'))
        return {};
    const size_t equals = argument.find(u'=');
    const std::u16string name =
        AsciiUpperCase(argument.substr(1, equals == std::u16string::npos ? equals : equals - 1));
    return {name, equals == std::u16string::npos ? u"" : argument.substr(equals + 1)};
}

[[noreturn]] void Reject(const std::u16string& argument, const std::u16string& why) {
    throw ESetupSwitchError(u"Setup.exe cannot take \"" + argument + u"\": " + why);
}

}  // namespace

TSetupSwitches ParseSetupSwitches(const std::vector<std::u16string>& arguments) {
    TSetupSwitches switches;
    for (const std::u16string& argument : arguments) {
        const auto [name, value] = Split(argument);
        const bool hasValue = argument.find(u'=') != std::u16string::npos;
        if ((name == u"S" || name == u"SILENT") && !hasValue)
            switches.Silent = true;
        else if (name == u"?" && !hasValue)
            switches.Help = true;
        else if (name == u"IDE" && SameTextAscii(value, u"Kalvex"))
            switches.Ide = TIdeSwitch::isKalvex;
        else if (name == u"IDE" && SameTextAscii(value, u"Nimbra"))
            switches.Ide = TIdeSwitch::isNimbra;
        else if (name == u"IDE")
            Reject(argument, u"/IDE= takes Kalvex or Nimbra");
        else if (name == u"LOG" && !value.empty())
            switches.LogPath = value;
        else if (name == u"LOG")
            Reject(argument, u"/LOG= needs a file name");
        else
            Reject(argument, u"it is not a switch of this installer (/? lists them)");
    }
    return switches;
}

bool SilentRequested(const std::vector<std::u16string>& arguments) {
    for (const std::u16string& argument : arguments) {
        const std::u16string name = Split(argument).first;
        if ((name == u"S" || name == u"SILENT") && argument.find(u'=') == std::u16string::npos)
            return true;
    }
    return false;
}

}  // namespace orvik::installer
