// IDE folders from the registry and the path globals built from them.
#include "installer/Global.h"
#include "installer/IdeFolders.h"
#include "installer/SetupPaths.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::TScopedEnv;
using orvik::test::TScratchFolder;
using orvik::test::TTestRegistry;

// Each test gets a fresh scratch folder and a TTestRegistry built on it; the folder getters under
// test read the values set through it.
class IdeFolders : public ::testing::Test {
protected:
    TScratchFolder scratch;
    TTestRegistry registry{scratch};

    // Creates the folder on the host disk and returns its path in the installer's text form, built
    // by scratch / name.
    std::u16string MakeFolder(const std::string& name) {
        std::filesystem::create_directories(scratch.Host(name));
        return scratch / name;
    }
};

// A stored folder with or without its trailing backslash comes back with exactly one, for each of
// the two IDEs.
TEST_F(IdeFolders, ExistingFolderIsKeptWithOneBackslash) {
    const std::u16string folder = MakeFolder("Kalvex");
    registry.SetText("Kalvex", "IDE", folder);
    registry.SetText("Nimbra", "IDE", folder + u"\\");
    EXPECT_EQ(GetIdeFolder(TIde::Kalvex), folder + u"\\");
    EXPECT_EQ(GetIdeFolder(TIde::Nimbra), folder + u"\\");
}

// Three ways to get empty text: a value naming a folder that does not exist, an empty value, and a
// value never set. Nimbra has no values at all here.
TEST_F(IdeFolders, MissingFolderValueOrKeyGivesEmptyText) {
    registry.SetText("Kalvex", "IDE", scratch / "NoSuchFolder");
    registry.SetText("Kalvex", "Plugin", u"");
    EXPECT_EQ(GetIdeFolder(TIde::Kalvex), u"");
    EXPECT_EQ(GetPluginFolder(TIde::Kalvex), u"");
    EXPECT_EQ(GetCompilerFolder(TIde::Kalvex), u"");
    EXPECT_EQ(GetIdeFolder(TIde::Nimbra), u"");
}

// Every value of both IDEs names a different folder, so a getter that read another value name, or
// the other IDE's key, would return a visibly wrong path.
TEST_F(IdeFolders, EachGetterReadsItsOwnValueOfItsOwnIde) {
    const char* names[] = {"Compiler", "IDE", "LibraryUser", "Plugin", "PluginMCP"};
    for (const char* ide : {"Kalvex", "Nimbra"})
        for (const char* name : names)
            registry.SetText(ide, name, MakeFolder(std::string(ide) + "_" + name));
    for (TIde ide : {TIde::Kalvex, TIde::Nimbra}) {
        const std::string prefix = ide == TIde::Kalvex ? "Kalvex_" : "Nimbra_";
        EXPECT_EQ(GetCompilerFolder(ide), scratch / (prefix + "Compiler\\"));
        EXPECT_EQ(GetIdeFolder(ide), scratch / (prefix + "IDE\\"));
        EXPECT_EQ(GetLibraryUserFolder(ide), scratch / (prefix + "LibraryUser\\"));
        EXPECT_EQ(GetPluginFolder(ide), scratch / (prefix + "Plugin\\"));
        EXPECT_EQ(GetPluginMcpFolder(ide), scratch / (prefix + "PluginMCP\\"));
    }
}

// A DWORD where text is expected raises an Exception whose message names the value. The FAIL line
// is reached only if nothing is raised.
TEST_F(IdeFolders, NonTextValueRaisesInvalidDataType) {
    registry.SetDword("Kalvex", "Compiler", 1);
    try {
        GetCompilerFolder(TIde::Kalvex);
        FAIL() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), u"Invalid data type for 'Compiler'");
    }
}

// Sets TMPDIR, and TMP on Windows, to scratch/temp for each test so that SetupPaths takes its
// temporary folder from there. SetUp creates that folder before the test body runs.
class PathGlobals : public IdeFolders {
protected:
    TScopedEnv temp{"TMPDIR", scratch.Host("temp").string()};
#ifdef _WIN32
    TScopedEnv winTemp{"TMP", scratch.Host("temp").string()};
#endif
    void SetUp() override { std::filesystem::create_directories(scratch.Host("temp")); }
};

// Only Kalvex's compiler and plugin folders and Nimbra's IDE folder are set. This leaves one IDE
// with folders but no IDE folder, and one with only its IDE folder.
TEST_F(PathGlobals, SetupPathsFillsEveryGlobalAndEachIdeItsFolders) {
    registry.SetText("Kalvex", "Compiler", MakeFolder("K/Compiler"));
    registry.SetText("Kalvex", "Plugin", MakeFolder("K/Plugin"));
    registry.SetText("Nimbra", "IDE", MakeFolder("N/IDE"));
    SetupPaths(u"C:\\Programs\\Setup.exe");
    const TIdeFolders kalvex = TIdeFolders::Read(TIde::Kalvex);
    const TIdeFolders nimbra = TIdeFolders::Read(TIde::Nimbra);

    // ExeFolder is the executable path up to and including its last backslash.
    EXPECT_EQ(ExeFolder, u"C:\\Programs\\");
    EXPECT_EQ(kalvex.Compiler, scratch / "K/Compiler/");
    EXPECT_EQ(kalvex.Includes, scratch / "K/Compiler/Includes/");
    EXPECT_EQ(kalvex.UserIncludes, scratch / "K/Compiler/Includes/Sources/User/");
    EXPECT_EQ(kalvex.Plugin, scratch / "K/Plugin/");
    EXPECT_EQ(nimbra.Ide, scratch / "N/IDE/");
    // Installed follows the IDE folder alone: Kalvex has compiler and plugin folders but no IDE
    // folder, and it does not count as installed.
    EXPECT_EQ(kalvex.Ide, u"");
    EXPECT_FALSE(kalvex.Installed());
    EXPECT_TRUE(nimbra.Installed());
    EXPECT_EQ(nimbra.PluginMcp, u"");
    // Without a compiler folder the include folders are relative texts.
    EXPECT_EQ(nimbra.Includes, u"Includes\\");
    EXPECT_EQ(nimbra.UserIncludes, u"Includes\\Sources\\User\\");
    EXPECT_TRUE(SystemFolder.ends_with(u'\\'));

    // TempFolder is an eight-character name inside the temp folder, ending in a backslash, and
    // SetupIniPath lies directly inside it.
    ASSERT_EQ(TempFolderName.size(), 8u);
    EXPECT_EQ(TempFolder, scratch / "temp/" + TempFolderName + u"\\");
    EXPECT_EQ(SetupIniPath, TempFolder + u"setup.ini");
    // SetupPaths only computes these texts; it does not create the extraction folder on disk.
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("temp") / ToUtf8(TempFolderName)))
        << "the extraction folder is made later, by the window";
}
