// Destinations with a leading shorthand, resolved for one IDE.
#include "installer/Shorthand.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::ExampleFolders;
using orvik::test::kExampleSystemFolder;

namespace {
// Wraps ResolveShorthand with the fixture's folders for one IDE and the fixture's system folder,
// so each row only has to give the destination and the IDE.
std::optional<std::u16string> Resolve(const std::u16string& destination, TIde ide) {
    return ResolveShorthand(destination, ExampleFolders(ide), kExampleSystemFolder);
}
}  // namespace

// Each row is resolved once for each IDE. The expected values show three rules: blanks and tabs
// around the destination are trimmed; text without a leading shorthand comes back unchanged apart
// from trimming; and a shorthand that is not at the start, as in "x$PLUGIN$\\y", is not replaced.
// "$IDE$\\" with nothing after it gives the IDE folder itself.
TEST(ResolveShorthand, EveryKnownPrefixAndPlainText) {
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
    for (const auto& c : cases) {
        EXPECT_EQ(Resolve(c.destination, TIde::Nimbra), c.nimbra) << ToUtf8(c.destination);
        EXPECT_EQ(Resolve(c.destination, TIde::Kalvex), c.kalvex) << ToUtf8(c.destination);
    }
}

// With the IDE's library folder cleared, the prefix is replaced by nothing, backslash included.
// This leaves "Graphics\\a.chm" as a relative path rather than one starting at a drive root.
TEST(ResolveShorthand, EmptyIdeFolderLeavesARelativeRest) {
    TIdeFolders kalvex = ExampleFolders(TIde::Kalvex);
    kalvex.LibraryUser.clear();
    EXPECT_EQ(ResolveShorthand(u"$LIBRARY_USER$\\Graphics\\a.chm", kalvex, kExampleSystemFolder), u"Graphics\\a.chm");
}

// Prefix matching is exact and case-sensitive. A lower-case name, a longer name, a lone "$" and an
// unlisted name all give nullopt, instead of coming back as plain text.
TEST(ResolveShorthand, UnknownShorthandGoesNowhere) {
    for (const std::u16string destination : {u"$plugin$\\x.dll", u"$PLUGINS$\\x.dll", u"$", u"$SYSTEM$\\x.dll"})
        EXPECT_EQ(Resolve(destination, TIde::Kalvex), std::nullopt) << ToUtf8(destination);
}
