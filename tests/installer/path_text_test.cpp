// Backslash rules, full paths, file names, the progress line and the
// verification count.
#include "archive/AbUtils.h"
#include "installer/Global.h"
#include "installer/InstallProgress.h"
#include "installer/PathText.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using namespace orvik::installer;

// The installer's rule and the archive's differ on purpose: the installer
// makes "\" of an empty folder text, the archive keeps it empty.
TEST(PathText, TrailingBackslashRules) {
    // Only the installer's rule adds a backslash to empty text and to a bare drive such as "C:". A
    // text ending in a forward slash gets a backslash from both rules.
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
    // AddFolderSeparator returns a two-character text ending in NUL unchanged instead of appending
    // a backslash.
    EXPECT_EQ(std::u16string(u"x\0", 2), AddFolderSeparator(std::u16string(u"x\0", 2)));
}

// IsFullPath accepts drive paths and UNC shares with either slash, and paths rooted at the current
// drive. It rejects bare names, drive-relative "C:name", parent-relative paths, empty text, a
// digit before the colon, and three leading backslashes.
TEST(PathText, FullPathsInEveryFormWindowsTakes) {
    const struct {
        std::u16string path;
        bool full;
    } cases[] = {
        {u"C:\\Kalvex\\KalvexIDE.exe", true},
        {u"C:/Kalvex/KalvexIDE.exe", true},
        {u"z:\\x", true},
        {u"\\\\server\\share\\x", true},
        {u"//server/share/x", true},
        {u"\\Kalvex\\x.exe", true},
        {u"/Kalvex/x.exe", true},
        {u"KalvexIDE.exe", false},
        {u"C:KalvexIDE.exe", false},
        {u"..\\x.exe", false},
        {u"", false},
        {u"1:\\x", false},
        {u"\\\\\\x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFullPath(c.path), c.full) << ToUtf8(c.path);
}

// The expected values come from the current directory's first two characters, so the test needs a
// current directory that starts with a drive letter. Only texts starting with one backslash get
// the drive; drive, UNC, relative and empty texts come back as they are.
TEST(PathText, RootedPathsTakeTheCurrentDrive) {
    const std::u16string drive = GetCurrentDir().substr(0, 2);
    ASSERT_EQ(drive[1], u':');
    EXPECT_EQ(WithCurrentDrive(u"\\Tools\\"), drive + u"\\Tools\\");
    EXPECT_EQ(WithCurrentDrive(u"\\Tools\\x.dll"), drive + u"\\Tools\\x.dll");
    for (const std::u16string unchanged : {u"C:\\Tools\\", u"\\\\server\\share\\", u"Tools\\", u""})
        EXPECT_EQ(WithCurrentDrive(unchanged), unchanged) << ToUtf8(unchanged);
}

// FileNameOf takes what follows the last backslash, slash or drive colon. A path ending in a
// separator, or an empty path, gives empty text, and parent steps are not resolved.
TEST(PathText, FileNameEndsAtEveryFolderSeparator) {
    const struct {
        std::u16string path, name;
    } cases[] = {
        {u"C:\\a\\b.txt", u"b.txt"}, {u"C:b.txt", u"b.txt"},         {u"b.txt", u"b.txt"}, {u"C:\\a\\", u""},
        {u"rel\\x/y", u"y"},         {u"x/../../victim", u"victim"}, {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameOf(c.path), c.name) << ToUtf8(c.path);
}

// IsPlainFileName rejects "." and "..", reserved device names in any case (also before an
// extension or a trailing space), COM and LPT with a single digit, and the forbidden characters
// including tab. Empty text, "...", COM10, CONSOLE and accented letters pass.
TEST(PathText, PlainFileNames) {
    const struct {
        std::u16string name;
        bool plain;
    } cases[] = {
        {u"MyPlugin", true}, {u"", true},          {u"My Plugin 2.0", true}, {u"nul.x.y.z", false},
        {u".", false},       {u"..", false},       {u"...", true},           {u"NUL", false},
        {u"nul", false},     {u"CON.txt", false},  {u"prn ", false},         {u"AUX .ini", false},
        {u"COM1", false},    {u"lpt9.log", false}, {u"COM10", true},         {u"CONSOLE", true},
        {u"a<b", false},     {u"a>b", false},      {u"a:b", false},          {u"a\"b", false},
        {u"a/b", false},     {u"a\\b", false},     {u"a|b", false},          {u"a?b", false},
        {u"a*b", false},     {u"a\tb", false},     {u"\u00c9t\u00e9", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << ToUtf8(c.name);
}

// ProgressText replaces each occurrence of the chosen plugin folder, and then of the MCP folder,
// with "...\". Matching is case-sensitive, and an empty chosen folder replaces nothing.
TEST(ProgressText, ChosenFoldersShowAsDots) {
    const struct {
        std::u16string plugin, mcp, destination, shown;
    } cases[] = {
        {u"C:\\Kalvex\\Plugins\\", u"C:\\Kalvex\\MCP\\", u"C:\\Kalvex\\Plugins\\Tools\\x.dll", u"...\\Tools\\x.dll"},
        {u"C:\\Kalvex\\Plugins\\", u"C:\\Kalvex\\MCP\\", u"C:\\Kalvex\\MCP\\Uninstall\\p.mcp",
         u"...\\Uninstall\\p.mcp"},
        {u"C:\\Kalvex\\Plugins\\", u"C:\\Kalvex\\MCP\\", u"D:\\Lib\\a.chm", u"D:\\Lib\\a.chm"},
        {u"", u"", u"C:\\Kalvex\\Plugins\\x.dll", u"C:\\Kalvex\\Plugins\\x.dll"},
        {u"C:\\Kalvex\\Plugins\\", u"", u"c:\\kalvex\\plugins\\x.dll", u"c:\\kalvex\\plugins\\x.dll"},
        // The plugin folder goes first; the MCP folder inside it then finds nothing left.
        {u"C:\\K\\", u"C:\\K\\MCP\\", u"C:\\K\\MCP\\x", u"...\\MCP\\x"},
        {u"C:\\K\\", u"", u"C:\\K\\x;C:\\K\\y", u"...\\x;...\\y"},
    };
    for (const auto& c : cases) {
        // These are globals that ProgressText reads; each row sets them, and they stay set after
        // the test ends.
        ChosenPluginFolder = c.plugin;
        ChosenPluginMcpFolder = c.mcp;
        EXPECT_EQ(ProgressText(c.destination), c.shown) << ToUtf8(c.destination);
    }
}
