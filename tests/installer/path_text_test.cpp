// Path parts, the progress line and the verification count.
#include "installer/Global.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "platform/Text.h"
#include "support/installer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using namespace orvik::installer;

TEST(PathText, FolderAndFileNameParts) {
    const struct {
        std::u16string path, folder, name;
    } cases[] = {
        {u"C:\\a\\b.txt", u"C:\\a\\", u"b.txt"},
        {u"C:b.txt", u"C:", u"b.txt"},
        {u"b.txt", u"", u"b.txt"},
        {u"C:\\a\\", u"C:\\a\\", u""},
        {u"", u"", u""},
        {u"rel\\x/y", u"rel\\", u"x/y"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderPart(c.path), c.folder) << ToUtf8(c.path);
        EXPECT_EQ(FileNamePart(c.path), c.name) << ToUtf8(c.path);
    }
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
    orvik::testing::TScratchFolder scratch;
    orvik::testing::WriteHostFile(scratch.Host("a.txt"), "a");
    orvik::testing::WriteHostFile(scratch.Host("sub/b.txt"), "b");
    TStringList paths;
    for (const char* name : {"a.txt", "sub\\b.txt", "sub", "missing.txt", "a.txt"})
        paths.Add(scratch.Win(name));
    paths.Add(u"");
    EXPECT_EQ(CountExistingFiles(paths), 3);
}
