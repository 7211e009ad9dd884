// Destinations with a leading shorthand, resolved for both IDEs.
#include "installer/Shorthand.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::SetExampleFolderGlobals;
using orvik::test::TMessageBoxRecorder;

TEST(ResolveShorthand, EveryKnownPrefixAndPlainText) {
    SetExampleFolderGlobals();
    const struct {
        std::u16string destination, nimbra, kalvex;
    } cases[] = {
        {u"$INCLUDES_USER$\\a.inc", u"N:\\Inc\\Sources\\User\\a.inc", u"K:\\Inc\\Sources\\User\\a.inc"},
        {u"$INCLUDE$\\a.inc", u"N:\\Inc\\a.inc", u"K:\\Inc\\a.inc"},
        {u"$COMPILER$\\bin\\c.exe", u"N:\\Comp\\bin\\c.exe", u"K:\\Comp\\bin\\c.exe"},
        {u"$PLUGIN$\\Tools\\x.dll", u"N:\\Plug\\Tools\\x.dll", u"K:\\Plug\\Tools\\x.dll"},
        {u"$IDE$\\readme.txt", u"N:\\Ide\\readme.txt", u"K:\\Ide\\readme.txt"},
        {u"$IDE$\\", u"N:\\Ide\\", u"K:\\Ide\\"},
        {u"$PLUGIN_MCP$\\p.mcp", u"N:\\Mcp\\p.mcp", u"K:\\Mcp\\p.mcp"},
        {u"$LIBRARY_USER$\\Graphics\\Example.chm", u"N:\\Lib\\Graphics\\Example.chm",
         u"K:\\Lib\\Graphics\\Example.chm"},
        // The system prefix has no backslash, so the rest keeps its own.
        {u"$SYSTEM32$\\x.dll", u"C:\\Windows\\System32\\\\x.dll", u"C:\\Windows\\System32\\\\x.dll"},
        {u"  \t$PLUGIN$\\x.dll  ", u"N:\\Plug\\x.dll", u"K:\\Plug\\x.dll"},
        {u"D:\\Full\\Path.txt", u"D:\\Full\\Path.txt", u"D:\\Full\\Path.txt"},
        {u"  relative\\y.txt ", u"relative\\y.txt", u"relative\\y.txt"},
        {u"x$PLUGIN$\\y", u"x$PLUGIN$\\y", u"x$PLUGIN$\\y"},
    };
    TMessageBoxRecorder boxes;
    for (const auto& c : cases) {
        const TIdePaths paths = ResolveShorthand(c.destination);
        EXPECT_EQ(paths.Nimbra, c.nimbra) << ToUtf8(c.destination);
        EXPECT_EQ(paths.Kalvex, c.kalvex) << ToUtf8(c.destination);
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST(ResolveShorthand, EmptyIdeFolderLeavesARelativeRest) {
    SetExampleFolderGlobals();
    KalvexLibraryUserFolder.clear();
    const TIdePaths paths = ResolveShorthand(u"$LIBRARY_USER$\\Graphics\\a.chm");
    EXPECT_EQ(paths.Kalvex, u"Graphics\\a.chm");
    EXPECT_EQ(paths.Nimbra, u"N:\\Lib\\Graphics\\a.chm");
}

TEST(ResolveShorthand, UnknownShorthandIsReportedAndGoesNowhere) {
    SetExampleFolderGlobals();
    for (const std::u16string destination : {u"$plugin$\\x.dll", u"$PLUGINS$\\x.dll", u"$", u"$SYSTEM$\\x.dll"}) {
        TMessageBoxRecorder boxes;
        const TIdePaths paths = ResolveShorthand(destination);
        EXPECT_EQ(paths.Nimbra, u"") << ToUtf8(destination);
        EXPECT_EQ(paths.Kalvex, u"") << ToUtf8(destination);
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, u"Unknown shorthand please report");
        EXPECT_EQ(boxes.Boxes[0].Caption, u"ERROR");
        EXPECT_EQ(boxes.Boxes[0].Flags, kMbOk);
    }
}
