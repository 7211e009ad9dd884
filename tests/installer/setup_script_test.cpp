// The setup script: statements, the file section and the count checks.
#include "installer/SetupScript.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::ExampleFolders;
using orvik::test::ListOf;
using orvik::test::TScratchFolder;

namespace {

// Every source path below is this extraction folder followed by the key of its file line.
const std::u16string kTemp = u"T:\\Temp\\0A1B2C3D\\";

// Everything one script yields: the parsed script, its caption, the IDE choice after its InstallTo
// statements, the source list, a target list per IDE, and the count check over those three lists.
struct TReadResult {
    TSetupScript Script;
    std::u16string Caption;
    TIdeChoice Ide;
    TStringList Sources, Nimbra, Kalvex;
    std::u16string CountError;
};

// The script read, its IDE statements applied to `ide`, and its file lists
// for the example folders.
TReadResult Read(const TStringList& script, TIdeChoice ide = TIdeChoice::FromInstalled(true, true)) {
    // The order matters. ApplyInstallTo changes only the copy held in result.Ide, and
    // ScriptCountError compares the three lists built just before it. Targets resolve shorthands
    // against ExampleFolders and the fixture's example system folder.
    TReadResult result;
    result.Script = ReadSetupScript(script);
    result.Caption = result.Script.Caption();
    result.Ide = ide;
    result.Script.ApplyInstallTo(result.Ide);
    result.Sources = result.Script.Sources(kTemp);
    result.Nimbra = result.Script.Targets(ExampleFolders(TIde::Nimbra), test::kExampleSystemFolder);
    result.Kalvex = result.Script.Targets(ExampleFolders(TIde::Kalvex), test::kExampleSystemFolder);
    result.CountError = ScriptCountError({result.Sources, result.Nimbra, result.Kalvex});
    return result;
}

}  // namespace

// A shipped library script. InstallType=1 gives the library kind and caption, the three file lines
// resolve $LIBRARY_USER$ for both IDEs, and InstallTo=0 disables and unchecks Nimbra while Kalvex
// stays checked. Without a descriptor line, PackageId and DescriptorKey stay empty.
TEST(SetupScript, PackageAsShippedFillsEverything) {
    const TReadResult r = Read(ListOf({
        u"[CONFIG]",
        u"version=1",
        u"header=512",
        u"Title=Example Library Files Install",
        u"InstallTo=0",
        u"InstallType=1",
        u"Overwrite=1",
        u"CheckForIDEs=1",
        u"Uninstall=1",
        u"UninstallDate=1",
        u"[FILES]",
        u"FILE_1.PKG=$LIBRARY_USER$\\Graphics\\Example.chm",
        u"FILE_2.PKG=$LIBRARY_USER$\\Graphics\\Example.mcd",
        u"FILE_3.PKG=$LIBRARY_USER$\\Graphics\\Example.pbp",
    }));
    EXPECT_EQ(r.Caption, u"Library Setup - Install");
    EXPECT_EQ(r.Script.Title, u"Example Library Files Install");
    EXPECT_EQ(r.Script.Kind, TInstallKind::ikLibrary);
    EXPECT_EQ(r.Script.PackageId, u"");
    EXPECT_EQ(r.Script.DescriptorKey, u"");
    EXPECT_EQ(r.Sources.Lines(),
              (std::vector<std::u16string>{kTemp + u"FILE_1.PKG", kTemp + u"FILE_2.PKG", kTemp + u"FILE_3.PKG"}));
    EXPECT_EQ(r.Kalvex[2], u"K:\\Lib\\Graphics\\Example.pbp");
    EXPECT_EQ(r.Nimbra[0], u"N:\\Lib\\Graphics\\Example.chm");
    EXPECT_EQ(r.Nimbra.Count(), 3);
    EXPECT_EQ(r.Kalvex.Count(), 3);
    EXPECT_FALSE(r.Ide.NimbraEnabled);
    EXPECT_FALSE(r.Ide.NimbraChecked);
    EXPECT_TRUE(r.Ide.KalvexChecked);
    EXPECT_EQ(r.CountError, u"");
}

// Statement names are case-sensitive, values are trimmed, a later line overrides an earlier one,
// and a second "Title=" inside a line is dropped from the value. InstallType 0, 4 and an unknown
// name all leave the plugin kind, while 12 acts as 1.
TEST(SetupScript, TitleAndKindStatements) {
    const struct {
        std::initializer_list<std::u16string> lines;
        std::u16string title, caption;
        int kind;
    } cases[] = {
        {{u"Title=Demo"}, u"Demo", u"Plugin Setup - Install", 0},
        {{u"Title=Demo Title=Pack"}, u"Demo Pack", u"Plugin Setup - Install", 0},
        {{u"   Title=Padded  \t"}, u"Padded", u"Plugin Setup - Install", 0},
        {{u"title=Demo"}, u"", u"Plugin Setup - Install", 0},
        {{u" Title=A", u"Title=B"}, u"B", u"Plugin Setup - Install", 0},
        {{u"InstallType=0"}, u"", u"Plugin Setup - Install", 0},
        {{u"InstallType=1"}, u"", u"Library Setup - Install", 1},
        {{u"InstallType=2"}, u"", u"Support Files Setup - Install", 2},
        {{u"InstallType=3"}, u"", u"User Includes Setup - Install", 3},
        {{u"InstallType=3", u"InstallType=2"}, u"", u"Support Files Setup - Install", 2},
        {{u"InstallType=4"}, u"", u"Plugin Setup - Install", 0},
        {{u"installtype=1"}, u"", u"Plugin Setup - Install", 0},
        {{u"InstallType=12"}, u"", u"Library Setup - Install", 1},
    };
    // The label printed on failure is the row's first line.
    for (const auto& c : cases) {
        const TReadResult r = Read(ListOf(c.lines));
        const std::string label = ToUtf8(*c.lines.begin());
        EXPECT_EQ(r.Script.Title, c.title) << label;
        EXPECT_EQ(r.Caption, c.caption) << label;
        EXPECT_EQ(static_cast<int>(r.Script.Kind), c.kind) << label;
    }
}

// FromInstalled enables only installed IDEs and checks Kalvex over Nimbra when both are installed.
// InstallTo=0 keeps only Kalvex, 1 keeps only Nimbra and 2 keeps the choice, and each statement
// works on the state the previous one left.
TEST(SetupScript, InstallToStatementsAgainstInstalledIdes) {
    struct TState {
        bool nimbraEnabled, nimbraChecked, kalvexEnabled, kalvexChecked;
    };
    const struct {
        bool nimbraInstalled, kalvexInstalled;
        std::initializer_list<std::u16string> lines;
        TState expected;
    } cases[] = {
        {true, true, {}, {true, false, true, true}},
        {true, false, {}, {true, true, false, false}},
        {true, true, {u"InstallTo=0"}, {false, false, true, true}},
        {true, true, {u"InstallTo=1"}, {true, true, false, false}},
        {true, true, {u"InstallTo=2"}, {true, false, true, true}},
        {true, false, {u"InstallTo=2"}, {true, true, false, false}},
        // The named IDE is missing: no button is left to check.
        {true, false, {u"InstallTo=0"}, {false, false, false, false}},
        {false, true, {u"InstallTo=1"}, {false, false, false, false}},
        // Statements act one after the other on the buttons as they stand.
        {true, true, {u"InstallTo=1", u"InstallTo=2"}, {true, true, false, false}},
        {true, true, {u"InstallTo=0", u"InstallTo=1"}, {false, false, false, false}},
        {true, true, {u"installto=1"}, {true, false, true, true}},
    };
    for (const auto& c : cases) {
        const TReadResult r = Read(ListOf(c.lines), TIdeChoice::FromInstalled(c.nimbraInstalled, c.kalvexInstalled));
        // The label printed on failure is the row's index.
        const std::string label = std::to_string(&c - cases);
        EXPECT_EQ(r.Ide.NimbraEnabled, c.expected.nimbraEnabled) << label;
        EXPECT_EQ(r.Ide.NimbraChecked, c.expected.nimbraChecked) << label;
        EXPECT_EQ(r.Ide.KalvexEnabled, c.expected.kalvexEnabled) << label;
        EXPECT_EQ(r.Ide.KalvexChecked, c.expected.kalvexChecked) << label;
    }
}

// Each row is read as the only line after [FILES]. The text is trimmed and split at the first "=",
// so later "=" stay in the destination, and an empty destination is still taken. UninstallDate=1
// is taken as a file, while ABC.PKG, FILE_1.PK, a line without "=" and the header itself are not.
TEST(SetupScript, FileLineTest) {
    const struct {
        std::u16string line;
        std::u16string source, kalvex;  // empty source: no file taken
    } cases[] = {
        {u"FILE_1.PKG=$PLUGIN$\\x.dll", kTemp + u"FILE_1.PKG", u"K:\\Plug\\x.dll"},
        {u"ABC.PKG=$PLUGIN$\\x.dll", u"", u""},
        {u"FILE_1.PK=$PLUGIN$\\x.dll", u"", u""},
        {u"FILE_10.PKG=D:\\a=b.txt", kTemp + u"FILE_10.PKG", u"D:\\a=b.txt"},
        {u"UninstallDate=1", kTemp + u"UninstallDate", u"1"},
        {u"  FILE_2.PKG=$IDE$\\y.txt  ", kTemp + u"FILE_2.PKG", u"K:\\Ide\\y.txt"},
        {u"FILE_3.PKG", u"", u""},
        {u"[FILES]", u"", u""},
        {u"FILE_4.PKG=", kTemp + u"FILE_4.PKG", u""},
    };
    for (const auto& c : cases) {
        const TReadResult r = Read(ListOf({u"[FILES]", c.line}));
        // A row that takes no file must leave Sources empty and still report the count error
        // ending in 1.
        if (c.source.empty()) {
            EXPECT_EQ(r.Sources.Count(), 0) << ToUtf8(c.line);
            EXPECT_EQ(r.CountError, u"FILE COUNT ERROR\r\n1") << ToUtf8(c.line);
            continue;
        }
        ASSERT_EQ(r.Sources.Count(), 1) << ToUtf8(c.line);
        EXPECT_EQ(r.Sources[0], c.source) << ToUtf8(c.line);
        EXPECT_EQ(r.Kalvex[0], c.kalvex) << ToUtf8(c.line);
    }
}

// File lines count only after a line that starts with [FILES] once trimmed, even with text after
// it. A later [CONFIG] header does not end the section.
TEST(SetupScript, FileLinesCountOnlyInsideTheFileSection) {
    const TReadResult r =
        Read(ListOf({u"FILE_1.PKG=$PLUGIN$\\before.dll", u"  [FILES] trailing", u"FILE_2.PKG=$PLUGIN$\\after.dll",
                     u"[CONFIG]", u"FILE_3.PKG=$IDE$\\still.txt"}));
    EXPECT_EQ(r.Kalvex.Lines(), (std::vector<std::u16string>{u"K:\\Plug\\after.dll", u"K:\\Ide\\still.txt"}));
    EXPECT_EQ(r.Nimbra.Lines(), (std::vector<std::u16string>{u"N:\\Plug\\after.dll", u"N:\\Ide\\still.txt"}));
}

// A $PLUGIN_MCP$ line ending in .mcpXXX supplies PackageId from its bare file name and
// DescriptorKey from its key, and it is left out of the sources and targets. With it as the only
// line, the count check reports an error. Both slash kinds split off the name, so parent steps
// never reach PackageId.
TEST(SetupScript, DescriptorLineNamesThePackageOnly) {
    const TReadResult r =
        Read(ListOf({u"[FILES]", u"FILE_1.PKG=$PLUGIN$\\MyPlugin.dll", u"FILE_4.PKG=$PLUGIN_MCP$\\MyPlugin.mcpXXX"}));
    EXPECT_EQ(r.Script.PackageId, u"MyPlugin");
    EXPECT_EQ(r.Script.DescriptorKey, u"FILE_4.PKG");
    EXPECT_EQ(r.Sources.Count(), 1);
    EXPECT_EQ(r.Kalvex.Count(), 1);
    EXPECT_EQ(r.CountError, u"");

    const TReadResult onlyDescriptor = Read(ListOf({u"[FILES]", u"FILE_4.PKG=$PLUGIN_MCP$\\Sub\\Other.mcpXXX"}));
    EXPECT_EQ(onlyDescriptor.Script.PackageId, u"Other");
    EXPECT_EQ(onlyDescriptor.CountError, u"FILE COUNT ERROR\r\n1");

    // Windows takes "/" as a separator too.
    for (const std::u16string line :
         {u"FILE_4.PKG=$PLUGIN_MCP$\\x/../../Other.mcpXXX", u"FILE_4.PKG=$PLUGIN_MCP$\\Tools/Other.mcpXXX"}) {
        EXPECT_EQ(Read(ListOf({u"[FILES]", u"FILE_1.PKG=$PLUGIN$\\MyPlugin.dll", line})).Script.PackageId, u"Other")
            << ToUtf8(line);
    }
}

// A shorthand in the wrong case is kept verbatim and flagged only on its own line, LineNumber 3
// counting the header as 1. Its source still counts but its targets are empty, so the lists stay
// aligned and the next line keeps its own destination.
TEST(SetupScript, UnknownShorthandLineNeverTakesAnotherLinesDestination) {
    const TReadResult r = Read(ListOf({u"[FILES]", u"FILE_1.PKG=$PLUGIN$\\good.dll", u"FILE_2.PKG=$plugin$\\bad.dll",
                                       u"FILE_3.PKG=$IDE$\\next.txt"}));
    ASSERT_EQ(r.Script.FileLines.size(), 3u);
    EXPECT_EQ(r.Script.FileLines[1].Destination, u"$plugin$\\bad.dll");
    for (const TScriptFileLine& line : r.Script.FileLines)
        EXPECT_EQ(line.UnknownShorthand, line.LineNumber == 3) << line.LineNumber;
    EXPECT_EQ(r.Sources.Count(), 3);
    EXPECT_EQ(r.Kalvex.Lines(), (std::vector<std::u16string>{u"K:\\Plug\\good.dll", u"", u"K:\\Ide\\next.txt"}));
    EXPECT_EQ(r.Nimbra.Lines(), (std::vector<std::u16string>{u"N:\\Plug\\good.dll", u"", u"N:\\Ide\\next.txt"}));
    EXPECT_EQ(r.CountError, u"");
}

// An unknown shorthand on the descriptor line flags that line and leaves PackageId empty.
TEST(SetupScript, UnknownShorthandInDescriptorLineLeavesNoPackageId) {
    const TReadResult r =
        Read(ListOf({u"[FILES]", u"FILE_1.PKG=$PLUGIN$\\good.dll", u"FILE_4.PKG=$mcp$\\MyPlugin.mcpXXX"}));
    EXPECT_EQ(r.Script.PackageId, u"");
    EXPECT_TRUE(r.Script.FileLines.back().UnknownShorthand);
}

// ScriptCountError takes the three lists directly; lengths 2, 1 and 0 give the error text ending
// in 2.
TEST(SetupScript, CountErrorWhenListsDifferInLength) {
    TStringList sources, nimbra, kalvex;
    sources.Add(u"a");
    sources.Add(u"b");
    nimbra.Add(u"x");
    EXPECT_EQ(ScriptCountError({sources, nimbra, kalvex}), u"FILE COUNT ERROR\r\n2");
}

// The same script is saved as single-byte text and as UTF-16 with a byte-order mark, both using
// mixed CRLF, LF and lone CR line ends. Loaded through LoadFromFile, both must give equal results,
// with the \xE9 byte read as é.
TEST(SetupScript, Utf16ScriptReadsLikeAnsiScript) {
    TScratchFolder scratch;
    const std::string ansi = "Title=Caf\xE9 Pack\r\nInstallType=2\r\n[FILES]\nFILE_1.PKG=$IDE$\\caf\xE9.txt\r";
    std::string utf16 = "\xFF\xFE";
    // Each byte becomes one little-endian UTF-16 unit with a zero high byte.
    for (unsigned char c : ansi) {
        utf16 += static_cast<char>(c);  // Latin-1 code points equal Windows-1252 here
        utf16 += '\0';
    }
    orvik::test::WriteWholeFile(scratch.Host("ansi.ini"), ansi);
    orvik::test::WriteWholeFile(scratch.Host("utf16.ini"), utf16);
    TStringList ansiLines, utf16Lines;
    ansiLines.LoadFromFile(scratch / "ansi.ini");
    utf16Lines.LoadFromFile(scratch / "utf16.ini");
    const TReadResult fromAnsi = Read(ansiLines);
    const TReadResult fromUtf16 = Read(utf16Lines);
    EXPECT_EQ(fromUtf16.Script.Title, fromAnsi.Script.Title);
    EXPECT_EQ(fromUtf16.Script.Title, u"Caf\u00E9 Pack");
    EXPECT_EQ(fromUtf16.Caption, fromAnsi.Caption);
    EXPECT_EQ(fromUtf16.Kalvex.Lines(), fromAnsi.Kalvex.Lines());
    EXPECT_EQ(fromUtf16.Kalvex[0], u"K:\\Ide\\caf\u00E9.txt");
}
