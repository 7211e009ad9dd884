// Backslash rules, absolute paths, the progress line and the verification
// count.
#include "archive/AbUtils.h"
#include "installer/Global.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using namespace orvik::installer;

// The installer's rule and the archive's differ on purpose: the installer
// makes "\" of an empty folder text, the archive keeps it empty.
TEST(PathText, TrailingBackslashRules) {
    const struct {
        std::u16string in, installer, archive;
    } cases[] = {
        {u"", u"\\", u""},
        {u"C:\\Tools", u"C:\\Tools\\", u"C:\\Tools\\"},
        {u"C:\\Tools\\", u"C:\\Tools\\", u"C:\\Tools\\"},
        {u"C:", u"C:\\", u"C:"},
        {u"rel/x", u"rel/x\\", u"rel/x\\"},
        {u"C:\\temp\u0100", u"C:\\temp\u0100\\", u"C:\\temp\u0100\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithTrailingBackslash(c.in), c.installer) << ToUtf8(c.in);
        EXPECT_EQ(AddFolderSeparator(c.in), c.archive) << ToUtf8(c.in);
    }
    EXPECT_EQ(std::u16string(u"x\0", 2), AddFolderSeparator(std::u16string(u"x\0", 2)));
}

TEST(PathText, AbsolutePaths) {
    const struct {
        std::u16string path;
        bool absolute;
    } cases[] = {
        {u"C:\\Kalvex\\KalvexIDE.exe", true}, {u"z:\\x", true},          {u"\\\\server\\share\\x", true},
        {u"KalvexIDE.exe", false},            {u"C:KalvexIDE.exe", false}, {u"\\Kalvex\\x.exe", false},
        {u"..\\x.exe", false},                {u"", false},                {u"1:\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << ToUtf8(c.path);
}

TEST(ProgressText, ChosenFoldersShowAsDots) {
    const struct {
        std::u16string plugin, mcp, destination, shown;
    } cases[] = {
        {u"C:\\Kalvex\\Plugins\\", u"C:\\Kalvex\\MCP\\", u"C:\\Kalvex\\Plugins\\Tools\\x.dll", u"...\\Tools\\x.dll"},
        {u"C:\\Kalvex\\Plugins\\", u"C:\\Kalvex\\MCP\\", u"C:\\Kalvex\\MCP\\Uninstall\\p.mcp", u"...\\Uninstall\\p.mcp"},
        {u"C:\\Kalvex\\Plugins\\", u"C:\\Kalvex\\MCP\\", u"D:\\Lib\\a.chm", u"D:\\Lib\\a.chm"},
        {u"", u"", u"C:\\Kalvex\\Plugins\\x.dll", u"C:\\Kalvex\\Plugins\\x.dll"},
        {u"C:\\Kalvex\\Plugins\\", u"", u"c:\\kalvex\\plugins\\x.dll", u"c:\\kalvex\\plugins\\x.dll"},
        // The plugin folder goes first; the MCP folder inside it then finds nothing left.
        {u"C:\\K\\", u"C:\\K\\MCP\\", u"C:\\K\\MCP\\x", u"...\\MCP\\x"},
        {u"C:\\K\\", u"", u"C:\\K\\x;C:\\K\\y", u"...\\x;...\\y"},
    };
    for (const auto& c : cases) {
        ChosenPluginFolder = c.plugin;
        ChosenPluginMcpFolder = c.mcp;
        EXPECT_EQ(ProgressText(c.destination), c.shown) << ToUtf8(c.destination);
    }
}

TEST(CountExistingFiles, FoldersAndMissingFilesDoNotCount) {
    orvik::test::TScratchFolder scratch;
    orvik::test::WriteWholeFile(scratch.Host("a.txt"), "a");
    orvik::test::WriteWholeFile(scratch.Host("sub/b.txt"), "b");
    TStringList paths;
    for (const char* name : {"a.txt", "sub\\b.txt", "sub", "missing.txt", "a.txt"})
        paths.Add(scratch / name);
    paths.Add(u"");
    EXPECT_EQ(CountExistingFiles(paths), 3);
}
