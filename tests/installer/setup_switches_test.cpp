// The installer's switches: case-insensitive names and values, "/" or "-",
// and a clear refusal of anything else.
#include "installer/SetupSwitches.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace orvik::installer {
namespace {

using Args = std::vector<std::u16string>;

// Each row gives a command line and the four results it should produce, and every row must parse
// with no error. The rows cover a "/" or "-" prefix, any letter case, and a /LOG= value that keeps
// its blanks and its own second "=", so only the first "=" divides name from value.
TEST(SetupSwitches, EachSwitchInEitherFormAndAnyCase) {
    struct Case {
        Args arguments;
        bool silent;
        TIdeSwitch ide;
        std::u16string log;
        bool help;
    } cases[] = {
        {{}, false, TIdeSwitch::isNone, u"", false},
        {{u"/S"}, true, TIdeSwitch::isNone, u"", false},
        {{u"-silent"}, true, TIdeSwitch::isNone, u"", false},
        {{u"/s", u"/ide=KALVEX"}, true, TIdeSwitch::isKalvex, u"", false},
        {{u"-IDE=nimbra"}, false, TIdeSwitch::isNimbra, u"", false},
        {{u"/Log=C:\\Logs and more\\setup=1.log", u"/SILENT"},
         true,
         TIdeSwitch::isNone,
         u"C:\\Logs and more\\setup=1.log",
         false},
        {{u"/?"}, false, TIdeSwitch::isNone, u"", true},
        // What other installers take: /VERYSILENT is /S; the other two change nothing here.
        {{u"/VERYSILENT", u"/SUPPRESSMSGBOXES", u"/NORESTART"}, true, TIdeSwitch::isNone, u"", false},
        {{u"-norestart"}, false, TIdeSwitch::isNone, u"", false},
    };
    for (const Case& c : cases) {
        const TSetupSwitches switches = ParseSetupSwitches(c.arguments);
        // The trace names only the first argument, or "no switches" for the empty row, so a
        // failure shows which row it came from.
        SCOPED_TRACE(c.arguments.empty() ? "no switches" : ToUtf8(c.arguments[0]));
        EXPECT_EQ(switches.Silent, c.silent);
        EXPECT_EQ(switches.Ide, c.ide);
        EXPECT_EQ(switches.LogPath, c.log);
        EXPECT_EQ(switches.Help, c.help);
        // An empty Error is how the parser reports that it accepted the whole command line; the
        // refusal test reads the same field for its message.
        EXPECT_EQ(switches.Error, u"");
    }
    // The uninstall and reinstall switches are checked outside the table because its rows have no
    // fields for them; the uninstall value keeps its dot as given.
    const TSetupSwitches life = ParseSetupSwitches({u"-uninstall=Example.Graphics", u"/S", u"/reinstall"});
    EXPECT_EQ(life.UninstallIdentity, u"Example.Graphics");
    EXPECT_TRUE(life.Reinstall);
    EXPECT_TRUE(life.Silent);
    // Quiet() is true for /SUPPRESSMSGBOXES even without /S, while /NORESTART alone leaves both
    // Silent and Quiet false.
    EXPECT_TRUE(ParseSetupSwitches({u"/SuppressMsgBoxes"}).Quiet());
    EXPECT_FALSE(ParseSetupSwitches({u"/NORESTART"}).Quiet());
}

// The first refusal is named; the other switches are still taken, so that a
// refused command line keeps its log and its silence.
TEST(SetupSwitches, AnythingElseIsRefusedByName) {
    // Beside the message, only Silent and LogPath are checked, because these are the settings a
    // refused command line must still carry.
    struct Case {
        Args arguments;
        const char* message;
        bool silent;
        std::u16string log;
    } cases[] = {
        {{u"/X"}, "\"/X\": it is not a switch", false, u""},
        {{u"/S", u"Setup"}, "\"Setup\": it is not a switch", true, u""},
        {{u"/S=1"}, "\"/S=1\"", false, u""},
        {{u"-ide=Other", u"-s"}, "\"-ide=Other\": /IDE= takes Kalvex or Nimbra", true, u""},
        {{u"/IDE"}, "/IDE= takes Kalvex or Nimbra", false, u""},
        {{u"/LOG="}, "/LOG= needs a file name", false, u""},
        {{u"/"}, "\"/\"", false, u""},
        {{u"/Q", u"/LOG=setup.log", u"/VERYSILENT"}, "\"/Q\": it is not a switch", true, u"setup.log"},
        {{u"/IDE=Kalvex", u"/ide=nimbra"}, "\"/ide=nimbra\": each switch may be given once", false, u""},
        {{u"/LOG=a.log", u"/S", u"/log=b.log"}, "\"/log=b.log\": each switch may be given once", true, u"a.log"},
        {{u"/S", u"/s"}, "\"/s\": each switch may be given once", true, u""},
        {{u"/UNINSTALL", u"/S"}, "/UNINSTALL= needs the package's name", true, u""},
        {{u"/REINSTALL=1"}, "\"/REINSTALL=1\"", false, u""},
    };
    // The rows show that a switch taking no value is refused when given one ("/S=1",
    // "/REINSTALL=1"), and that a bare word with no prefix is refused even after a good switch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const TSetupSwitches switches = ParseSetupSwitches(c.arguments);
        // The expected text only has to appear somewhere in the UTF-8 message, so rows such as
        // "\"/S=1\"" check only that the offending argument is quoted. The full message is printed
        // on a failure.
        EXPECT_NE(ToUtf8(switches.Error).find(c.message), std::string::npos) << ToUtf8(switches.Error);
        // In the "/Q" row the refusal comes first, yet the later /LOG= and /VERYSILENT still take
        // effect. With two /LOG= switches the first path stays and the second is the one named.
        EXPECT_EQ(switches.Silent, c.silent);
        EXPECT_EQ(switches.LogPath, c.log);
    }
}

}  // namespace
}  // namespace orvik::installer
