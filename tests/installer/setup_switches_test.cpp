// The installer's switches: case-insensitive names and values, "/" or "-",
// and a clear refusal of anything else.
#include "installer/SetupSwitches.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace orvik::installer {
namespace {

using Args = std::vector<std::u16string>;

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
    };
    for (const Case& c : cases) {
        const TSetupSwitches switches = ParseSetupSwitches(c.arguments);
        SCOPED_TRACE(c.arguments.empty() ? "no switches" : ToUtf8(c.arguments[0]));
        EXPECT_EQ(switches.Silent, c.silent);
        EXPECT_EQ(switches.Ide, c.ide);
        EXPECT_EQ(switches.LogPath, c.log);
        EXPECT_EQ(switches.Help, c.help);
    }
}

TEST(SetupSwitches, AnythingElseIsRefusedByName) {
    struct Case {
        Args arguments;
        const char* message;
        bool silent;
    } cases[] = {
        {{u"/X"}, "\"/X\": it is not a switch", false},
        {{u"/S", u"Setup"}, "\"Setup\": it is not a switch", true},
        {{u"/S=1"}, "\"/S=1\"", false},
        {{u"-ide=Other", u"-s"}, "\"-ide=Other\": /IDE= takes Kalvex or Nimbra", true},
        {{u"/IDE"}, "/IDE= takes Kalvex or Nimbra", false},
        {{u"/LOG="}, "/LOG= needs a file name", false},
        {{u"/"}, "\"/\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ParseSetupSwitches(c.arguments);
            ADD_FAILURE() << "taken";
        } catch (const ESetupSwitchError& e) {
            EXPECT_NE(ToUtf8(e.Message()).find(c.message), std::string::npos) << ToUtf8(e.Message());
        }
        // A silent run's bad command line still shows no box.
        EXPECT_EQ(SilentRequested(c.arguments), c.silent);
    }
}

}  // namespace
}  // namespace orvik::installer
