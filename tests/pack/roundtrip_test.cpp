// Setup.exe files that orvik-pack writes, read the way the installer reads
// its payload, and by independent ZIP tools.
#include "installer/SetupScript.h"
#include "pack/PackMain.h"
#include "pack/PackRun.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/pe_image.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"
#include "zip/AbZipArchive.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvik::pack {
namespace {

using test::TScratchFolder;

// Entries carry this as the date in the high 16 bits and the time in the low 16, the layout
// ExtractAll builds, so they compare with it directly.
constexpr uint32_t kFixedTime = 0x58210000;  // 2024-01-01 00:00:00

// Three levels up from tests/pack/roundtrip_test.cpp, in backslash form with a trailing separator,
// so callers append a folder such as library.
std::u16string ExamplesFolder() {
    std::filesystem::path here(__FILE__);
    return FromHostPath(here.parent_path().parent_path().parent_path().string()) + u"\\examples\\";
}

struct ExtractedEntry {
    std::string name;
    std::string bytes;
    uint32_t dosDateTime;
};

// What the installer's payload extraction would leave: every entry through
// the archive reader and the extraction driver.
std::vector<ExtractedEntry> ExtractAll(const std::u16string& setup, const TScratchFolder& into) {
    TAbZipArchive archive(setup, fmOpenRead | fmShareDenyNone);
    archive.Load();
    std::vector<ExtractedEntry> entries;
    for (int i = 0; i < archive.ItemCount(); ++i) {
        TAbZipItem* item = archive.ZipItemAt(i);
        std::u16string output = into / (u"out" + IntToStr(i));
        ExtractEntryToFile(archive, item, output);
        // Date above time in one 32-bit value, the same layout as kFixedTime and the pack result's
        // entries.
        entries.push_back({item->RawFileName(), test::ReadWholeFile(output),
                           uint32_t(item->GetDosDate()) << 16 | item->GetDosTime()});
    }
    return entries;
}

class RoundTrip : public ::testing::Test {
protected:
    // A minimal PE image is the stub in every test of this fixture.
    void SetUp() override { dir.Write(u"OrvikSetup.exe", test::MinimalPeImage()); }

    TPackOptions Options(const std::u16string& input, const std::u16string& output = u"Setup.exe") const {
        // Every output lands in the scratch folder, as Setup.exe unless another name is given.
        return {input, dir / u"OrvikSetup.exe", dir / output, false, kFixedTime};
    }

    // The plugin example with a stand-in for its compiled program.
    std::u16string StagedPluginExample() const {
        // Copies the example's description, readme and descriptor into the scratch folder, beside
        // the program the description names.
        for (const char16_t* name : {u"plugin.orvik", u"readme.txt", u"ExampleTool.mcpXXX"})
            dir.Write(name, test::ReadWholeFile(ExamplesFolder() + u"plugin\\" + name));
        // A minimal image followed by 3000 filler bytes; the packed entry is later compared with
        // it byte for byte.
        dir.Write(u"ExampleTool.exe", test::MinimalPeImage() + std::string(3000, '\x90'));
        return dir / u"plugin.orvik";
    }

    TScratchFolder dir;
};

TEST_F(RoundTrip, TheLibraryExampleComesBackAsPacked) {
    // The library example is a folder that already holds setup.ini and the PKG files, each of
    // which must come back unchanged.
    TPackResult result = PackSetup(Options(ExamplesFolder() + u"library"));
    const std::u16string setup = dir / u"Setup.exe";
    // The output begins with the stub, so it opens with MZ, and stubSize equals the stub's own
    // length.
    EXPECT_EQ(test::ReadWholeFile(setup).substr(0, 2), "MZ");
    EXPECT_EQ(result.stubSize, int64_t(test::MinimalPeImage().size()));

    TScratchFolder out;
    std::vector<ExtractedEntry> entries = ExtractAll(setup, out);
    // The expected entry order: the script first, then the numbered files.
    const char16_t* sources[] = {u"setup.ini", u"FILE_1.PKG", u"FILE_2.PKG", u"FILE_3.PKG"};
    ASSERT_EQ(entries.size(), 4u);
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(ToUtf8(sources[i]));
        EXPECT_EQ(entries[i].name, ToUtf8(sources[i]));
        EXPECT_EQ(entries[i].bytes, test::ReadWholeFile(ExamplesFolder() + u"library\\" + sources[i]));
        EXPECT_EQ(entries[i].dosDateTime, kFixedTime);
    }
}

TEST_F(RoundTrip, TheDescriptionBecomesAScriptTheInstallerReadsAsMeant) {
    // Here the packer writes setup.ini itself from the plugin description.
    PackSetup(Options(StagedPluginExample()));
    TScratchFolder out;
    std::vector<ExtractedEntry> entries = ExtractAll(dir / u"Setup.exe", out);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "setup.ini");
    // FILE_1 holds the program and FILE_3 the descriptor file, which DescriptorKey names below.
    EXPECT_EQ(entries[1].bytes, test::ReadWholeFile(dir / u"ExampleTool.exe"));
    EXPECT_EQ(entries[3].bytes, test::ReadWholeFile(dir / u"ExampleTool.mcpXXX"));

    TStringList lines;
    lines.SetTextFromBytes(entries[0].bytes);
    // The installer's own script reader parses the generated file.
    const installer::TSetupScript script = installer::ReadSetupScript(lines);
    // Only the plugin folder is set, the one the target below is built from.
    installer::TIdeFolders kalvex;
    kalvex.Plugin = u"K\\";
    EXPECT_EQ(script.Caption(), u"Plugin Setup - Install");
    EXPECT_EQ(script.Title, u"Example Tool Plugin");
    EXPECT_EQ(script.PackageId, u"ExampleTool");
    EXPECT_EQ(script.DescriptorKey, u"FILE_3.PKG");
    // Sources puts the given folder before each file to copy; the descriptor FILE_3 is not among
    // them.
    EXPECT_EQ(script.Sources(u"T\\").Lines(), (std::vector<std::u16string>{u"T\\FILE_1.PKG", u"T\\FILE_2.PKG"}));
    EXPECT_EQ(script.Targets(kalvex, u"")[0], u"K\\ExampleTool\\ExampleTool.exe");
}

TEST_F(RoundTrip, AFixedTimeGivesTheSameBytesAndOtherwiseTheFilesOwnTimesCount) {
    std::u16string plugin = StagedPluginExample();
    // Two packs of the same input with the fixed time must match byte for byte.
    PackSetup(Options(plugin, u"first.exe"));
    PackSetup(Options(plugin, u"second.exe"));
    EXPECT_EQ(test::ReadWholeFile(dir / u"first.exe"), test::ReadWholeFile(dir / u"second.exe"));

    const uint32_t readmeTime = 0x50A16C20;  // 2020-05-01 13:33:00
    ASSERT_EQ(SetLastWriteDosTime(dir / u"readme.txt", readmeTime), 0u);
    TPackOptions ownTimes = Options(plugin, u"third.exe");
    // Without a fixed time each entry takes its file's own modification time.
    ownTimes.fixedDosTime.reset();
    TPackResult result = PackSetup(ownTimes);
    // Entry 2 is FILE_2.PKG, the readme; both the pack result and the extracted entry must show
    // its time.
    EXPECT_EQ(result.entries[2].dosDateTime, readmeTime);
    TScratchFolder out;
    EXPECT_EQ(ExtractAll(dir / u"third.exe", out)[2].dosDateTime, readmeTime);
}

#ifndef _WIN32
// Each tool must accept the file as it is, stub and all.
TEST_F(RoundTrip, IndependentZipToolsAcceptTheResult) {
    PackSetup(Options(ExamplesFolder() + u"library"));
    const std::string setup = ToHostPath(dir / u"Setup.exe");
    // Each tool checks the file as packed, stub included; bsdtar only lists, so its listing must
    // hold FILE_3.PKG as a whole line.
    struct Tool {
        const char* name;
        std::string command;
    } tools[] = {
        {"unzip", "unzip -t '" + setup + "'"},
        {"7zz", "7zz t '" + setup + "'"},
        {"bsdtar", "bsdtar -tf '" + setup + "' | grep -qx FILE_3.PKG"},
    };
    int ran = 0;
    for (const Tool& tool : tools) {
        // A tool that is not installed is passed over; the test skips only when none ran.
        if (std::system(("command -v " + std::string(tool.name) + " >/dev/null").c_str()) != 0)
            continue;
        ++ran;
        EXPECT_EQ(std::system((tool.command + " >/dev/null 2>&1").c_str()), 0) << tool.command;
    }
    if (ran == 0)
        GTEST_SKIP() << "none of unzip, 7zz, bsdtar is installed";
}
#endif

// On Windows a path travels as UTF-8 of its backslash form; elsewhere it becomes a host path.
std::string HostPath(const std::u16string& path) {
#ifdef _WIN32
    return ToUtf8(path);
#else
    return ToHostPath(path);
#endif
}

TEST_F(RoundTrip, TheProgramReportsEntriesAndExitsWithItsStatus) {
    std::ostringstream out, err;
    std::vector<std::string> args{"--stub",
                                  HostPath(dir / u"OrvikSetup.exe"),
                                  "-o",
                                  HostPath(dir / u"Setup.exe"),
                                  "--time",
                                  "2024-01-01T00:00:00",
                                  HostPath(ExamplesFolder() + u"library")};
    // Exit 0, with each entry named and the read-back summary printed.
    EXPECT_EQ(PackMain(args, out, err), 0) << err.str();
    for (const char* expected : {"setup.ini", "FILE_3.PKG", "4 entries read back", "every CRC-32 matches"})
        EXPECT_NE(out.str().find(expected), std::string::npos) << out.str();

    std::ostringstream out2, err2;
    // The same arguments again: the output now exists, so the program exits 1 and writes nothing.
    EXPECT_EQ(PackMain(args, out2, err2), 1) << "the output exists now";
    EXPECT_NE(err2.str().find("nothing written"), std::string::npos) << err2.str();

    std::ostringstream out3, err3;
    // Usage errors exit 2: --stub without its value, and a time before 1980, the first year a DOS
    // date can hold.
    EXPECT_EQ(PackMain({"--stub"}, out3, err3), 2);
    EXPECT_EQ(PackMain({"--stub", "x.exe", "--time", "1979-12-31T00:00:00", "pkg"}, out3, err3), 2);
    EXPECT_NE(err3.str().find("--time needs a time from 1980"), std::string::npos) << err3.str();

    std::ostringstream help, none;
    EXPECT_EQ(PackMain({"--help"}, help, none), 0);
    for (const char* expected : {"Usage:", "--stub", "--time", "descriptor:", "$PLUGIN_MCP$", "Example"})
        EXPECT_NE(help.str().find(expected), std::string::npos) << expected;
}

// Windows paths reach the program as UTF-8 from the wide command line; every
// path must keep characters outside the ANSI code page.
TEST_F(RoundTrip, PathsOutsideTheAnsiCodePageArriveWhole) {
    // The folder and output names hold characters outside the ANSI code page, so any narrowing
    // conversion of the paths would lose the files.
    const std::u16string package = dir / u"Paket \u03A9\u2713";
    ASSERT_TRUE(CreateDir(package));
    // The library files are copied into that folder so the pack reads from it.
    for (const char16_t* name : {u"setup.ini", u"FILE_1.PKG", u"FILE_2.PKG", u"FILE_3.PKG"})
        dir.Write(u"Paket \u03A9\u2713\\" + std::u16string(name),
                  test::ReadWholeFile(ExamplesFolder() + u"library\\" + name));
    std::ostringstream out, err;
    std::vector<std::string> args{"--stub", HostPath(dir / u"OrvikSetup.exe"), "-o",
                                  HostPath(dir / u"Setup \u03A9.exe"), HostPath(package)};
    ASSERT_EQ(PackMain(args, out, err), 0) << err.str();
    EXPECT_TRUE(FileExists(dir / u"Setup \u03A9.exe"));
}

}  // namespace
}  // namespace orvik::pack
