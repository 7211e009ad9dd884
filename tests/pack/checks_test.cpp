// Every check that stops orvik-pack before it writes: each failing case
// names its problem and leaves no output behind.
#include "pack/AuthoringFile.h"
#include "pack/PackError.h"
#include "pack/PackRun.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/pe_image.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orvik::pack {
namespace {

using test::TScratchFolder;

constexpr uint32_t kFixedTime = 0x58210000;  // 2024-01-01 00:00:00

class PackChecks : public ::testing::Test {
protected:
    // Every test starts with a minimal valid executable as the stub, so only the case under test
    // can cause a refusal.
    void SetUp() override { dir.Write(u"OrvikSetup.exe", test::MinimalPeImage()); }

    TPackOptions Options(const std::u16string& input) const {
        // The fields are input folder, stub, output, force and time, in that order. Force stays
        // off, so an existing Setup.exe is refused unless a test turns it on.
        return {input, dir / u"OrvikSetup.exe", dir / u"Setup.exe", false, kFixedTime};
    }

    // A fresh ready package folder: setup.ini with these [FILES] lines and the files.
    std::u16string ReadyPackage(const std::vector<std::string>& fileLines, const std::vector<std::u16string>& files) {
        // Each call makes a new numbered folder, so packages built within one test never share
        // files.
        std::u16string folder = dir / (u"pkg" + IntToStr(++packages_) + u"\\");
        EXPECT_TRUE(CreateDir(folder));
        std::string script = "[CONFIG]\r\nTitle=Checks\r\nInstallTo=2\r\nInstallType=1\r\n[FILES]\r\n";
        for (const std::string& line : fileLines)
            script += line + "\r\n";
        Write(folder + u"setup.ini", script);
        for (const std::u16string& name : files)
            Write(folder + name, "content of " + ToUtf8(name));
        return folder;
    }

    // Writes raw bytes, so the tests control the encoding and line ends exactly.
    static void Write(const std::u16string& path, const std::string& bytes) {
        TFileStream file(path, fmCreate);
        file.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    }

    // The message of the refusal; fails the test when packing went ahead.
    std::string Refusal(const TPackOptions& options) const {
        // Only EPackError counts as a refusal; any other exception leaves this function and fails
        // the test.
        try {
            PackSetup(options);
        } catch (const EPackError& e) {
            // A refusal must happen before anything is written, so the output must not exist once
            // the error is caught.
            EXPECT_FALSE(FileExists(options.output)) << "a refused package left " << ToUtf8(options.output);
            return e.what();
        }
        ADD_FAILURE() << "packing was not refused";
        // When packing goes ahead by mistake, the output is deleted, so the next row in the same
        // folder is not refused merely because Setup.exe exists.
        DeleteFileAt(options.output);
        return {};
    }

    TScratchFolder dir;
    // Counts the package folders made so far, giving each new one its number.
    int packages_ = 0;
};

// Each row has one problem, and its message need only contain the expected text. The rows show
// that a line after [FILES] is read as a file line whatever its key, and that a descriptor line
// does not count as a package file. When two descriptor lines appear, the earlier one is named.
// Key duplicates are found regardless of case.
TEST_F(PackChecks, RefusesScriptsTheInstallerWouldMisread) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::u16string> files;
        const char* expected;
    } cases[] = {
        {"short key",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "ABC.PKG=$PLUGIN$\\x.dll"},
         {u"FILE_1.PKG", u"ABC.PKG"},
         "line 7 \"ABC.PKG=$PLUGIN$\\x.dll\": the key is shorter than 10 characters"},
        {"config key after [FILES]",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "version=1"},
         {u"FILE_1.PKG"},
         "\"version=1\": the key is shorter than 10 characters"},
        {"unknown shorthand", {"FILE_1.PKG=$plugin$\\x.dll"}, {u"FILE_1.PKG"}, "Unknown shorthand please report"},
        {"unknown shorthand with blanks",
         {"FILE_1.PKG=  $PLUGINS$\\x.dll"},
         {u"FILE_1.PKG"},
         "Unknown shorthand please report"},
        {"no package file", {"FILE_1.PKG=$PLUGIN_MCP$\\Tool.mcpXXX"}, {u"FILE_1.PKG"}, "FILE COUNT ERROR"},
        {"empty file section", {}, {}, "FILE COUNT ERROR"},
        {"two descriptors",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "FILE_2.PKG=$PLUGIN_MCP$\\A.mcpXXX", "FILE_3.PKG=$PLUGIN_MCP$\\B.mcpXXX"},
         {u"FILE_1.PKG", u"FILE_2.PKG", u"FILE_3.PKG"},
         "line 7 \"FILE_2.PKG=$PLUGIN_MCP$\\A.mcpXXX\": a later descriptor line replaces this one"},
        {"descriptor without a name",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "FILE_2.PKG=$PLUGIN_MCP$\\.mcpXXX"},
         {u"FILE_1.PKG", u"FILE_2.PKG"},
         "the descriptor's destination gives the package no name"},
        {"descriptor named \"..\"",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "FILE_2.PKG=$PLUGIN_MCP$\\x/...mcpXXX"},
         {u"FILE_1.PKG", u"FILE_2.PKG"},
         "names the package \"..\", which cannot be a file name"},
        {"descriptor named as a device",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "FILE_2.PKG=$PLUGIN_MCP$\\Nul.mcpXXX"},
         {u"FILE_1.PKG", u"FILE_2.PKG"},
         "names the package \"Nul\", which cannot be a file name"},
        {"missing file",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "FILE_2.PKG=$PLUGIN$\\b.dll"},
         {u"FILE_1.PKG"},
         "FILE_2.PKG cannot be read"},
        // The installer takes this for a file line with the key UninstallDate.
        {"long config key after [FILES]",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "UninstallDate=1"},
         {u"FILE_1.PKG"},
         "UninstallDate cannot be read"},
        {"duplicate key",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "FILE_1.PKG=$PLUGIN$\\b.dll"},
         {u"FILE_1.PKG"},
         "\"FILE_1.PKG\" twice"},
        {"key differing in case",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "file_1.pkg=$PLUGIN$\\b.dll"},
         {u"FILE_1.PKG", u"file_1.pkg"},
         "\"file_1.pkg\" twice"},
        // Windows drops the final dot, so this would be the script itself.
        {"key naming the script",
         {"FILE_1.PKG=$PLUGIN$\\a.dll", "SETUP.INI.=$PLUGIN$\\b.dll"},
         {u"FILE_1.PKG"},
         "\"SETUP.INI.\" is not a plain file name"},
        {"key with a blank",
         {"FILE 1.PKG=$PLUGIN$\\a.dll"},
         {u"FILE 1.PKG"},
         "\"FILE 1.PKG\" is not a plain file name"},
    };
    // Each row gets its own folder from ReadyPackage, so one row's files can never satisfy
    // another's keys.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = Refusal(Options(ReadyPackage(c.lines, c.files)));
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// Checking does not stop at the first problem. With a short key, a bad shorthand and no files at
// all, the one message must name all three. FILE_1.PKG is reported unreadable even though its
// shorthand is also bad.
TEST_F(PackChecks, ListsEveryProblemAtOnce) {
    std::string message = Refusal(Options(ReadyPackage({"ABC.PKG=$PLUGIN$\\x.dll", "FILE_1.PKG=$plugin$\\y.dll"}, {})));
    for (const char* expected : {"shorter than 10 characters", "Unknown shorthand", "FILE_1.PKG cannot be read"})
        EXPECT_NE(message.find(expected), std::string::npos) << expected << " missing from\n" << message;
}

// Each row breaks the stub's header at a different depth. Every message must carry both the
// general "not a Windows executable" and the specific reason.
TEST_F(PackChecks, RefusesStubsThatAreNotWindowsExecutables) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    } cases[] = {
        {"text", "just some text, long enough to hold a DOS header of sixty-four bytes", "DOS header (\"MZ\")"},
        {"too short", "MZ", "DOS header (\"MZ\")"},
        {"e_lfanew past the end", test::MinimalPeImage().substr(0, 0x90), "points past the end"},
        {"no PE signature", std::string(test::MinimalPeImage()).replace(0x80, 2, "NE"), "no PE signature"},
        {"no optional header", test::MinimalPeImage(0x80, 0x0107), "optional header is missing"},
    };
    // One package serves all rows because only the stub changes, and Refusal leaves no output
    // behind between them.
    std::u16string package = ReadyPackage({"FILE_1.PKG=$PLUGIN$\\a.dll"}, {u"FILE_1.PKG"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write(u"stub.bin", c.bytes);
        TPackOptions options = Options(package);
        options.stub = dir / u"stub.bin";
        std::string message = Refusal(options);
        EXPECT_NE(message.find("not a Windows executable"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // A stub that does not exist is refused as unreadable rather than for its header.
    TPackOptions missing = Options(package);
    missing.stub = dir / u"absent.exe";
    EXPECT_NE(Refusal(missing).find("absent.exe cannot be read"), std::string::npos);
}

// No file is listed for ReadyPackage, and the large file is made in the inner block, so its stream
// is gone before packing opens it. The message must give the size in decimal.
TEST_F(PackChecks, RefusesSourcesBeyondTheClassicFormat) {
    std::u16string package = ReadyPackage({"FILE_1.PKG=$PLUGIN$\\big.bin"}, {});
    {
        TFileStream big(package + u"FILE_1.PKG", fmCreate);
        big.SetSize(0xFFFFFFFFLL);  // sparse: nothing is stored
    }
    std::string message = Refusal(Options(package));
    EXPECT_NE(message.find("has 4294967295 bytes"), std::string::npos) << message;
}

TEST_F(PackChecks, KeepsAnExistingOutputUnlessForced) {
    dir.Write(u"Setup.exe", "an older build");
    std::u16string package = ReadyPackage({"FILE_1.PKG=$PLUGIN$\\a.dll"}, {u"FILE_1.PKG"});
    try {
        PackSetup(Options(package));
        // Reached only if PackSetup returned instead of refusing.
        ADD_FAILURE() << "an existing output was replaced without --force";
    } catch (const EPackError& e) {
        EXPECT_NE(std::string(e.what()).find("exists (--force replaces it)"), std::string::npos) << e.what();
    }
    // The refused run must leave the older output byte for byte.
    EXPECT_EQ(dir.Read(u"Setup.exe"), "an older build");

    TPackOptions forced = Options(package);
    forced.force = true;
    PackSetup(forced);
    // With force the file is replaced, and the new one begins with "MZ" like the stub.
    EXPECT_EQ(dir.Read(u"Setup.exe").substr(0, 2), "MZ");
}

// Names the installer would garble: UTF-8 read as ANSI is refused, names the
// record's ANSI code page cannot hold are packed with a warning naming them.
TEST_F(PackChecks, RefusesUtf8WithoutAByteOrderMark) {
    // The title and the destination both hold non-ASCII UTF-8 bytes, which an ANSI reading would
    // turn into other characters.
    const std::string script =
        "[CONFIG]\r\nTitle=Caf\xC3\xA9\r\nInstallTo=2\r\nInstallType=1\r\n[FILES]\r\n"
        "FILE_1.PKG=$PLUGIN$\\caf\xC3\xA9.txt\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;
    } cases[] = {
        {"UTF-8 without a mark", script, true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + script, false},
        {"ANSI text (Windows-1252)", "[CONFIG]\r\nTitle=Caf\xE9\r\n[FILES]\r\nFILE_1.PKG=$PLUGIN$\\caf\xE9.txt\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ReadyPackage is called with no lines so that FILE_1.PKG exists; its setup.ini is then
        // overwritten with the row's exact bytes.
        std::u16string folder = ReadyPackage({}, {u"FILE_1.PKG"});
        Write(folder + u"setup.ini", c.bytes);
        TPackOptions options = Options(folder);
        // Force is needed because accepted rows leave Setup.exe in the shared output place, and
        // the next row would otherwise be refused for it.
        options.force = true;
        if (c.refused) {
            const std::string message = Refusal(options);
            EXPECT_NE(message.find("UTF-8 without a byte order mark"), std::string::npos) << message;
            EXPECT_NE(message.find("save it as UTF-8 with a byte order mark, or pack a description file"),
                      std::string::npos)
                << message;
        } else {
            EXPECT_NO_THROW(PackSetup(options));
        }
    }
}

// The script is UTF-8 with a mark, so it is read correctly. But the record is written in the ANSI
// code page, so lines holding characters that page lacks draw warnings while packing still goes
// on.
TEST_F(PackChecks, WarnsOfNamesTheRecordCannotHold) {
    std::u16string folder = ReadyPackage({}, {u"FILE_1.PKG", u"FILE_2.PKG"});
    Write(folder + u"setup.ini", "\xEF\xBB\xBF" + ToUtf8(u"[CONFIG]\r\nTitle=Библиотека\r\nInstallTo=2\r\n"
                                                         u"InstallType=1\r\n[FILES]\r\n"
                                                         u"FILE_1.PKG=$PLUGIN$\\café.txt\r\n"
                                                         u"FILE_2.PKG=$PLUGIN$\\图\\ab.txt\r\n"));
    std::vector<std::u16string> warnings = PackSetup(Options(folder)).warnings;
    // Only warnings about setup.ini lines are kept; PackSetup may report others.
    std::erase_if(warnings, [](const std::u16string& w) { return !w.starts_with(u"setup.ini"); });
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find(u"line 2 \"Title=Библиотека\""), std::u16string::npos);
    // Each character the page lacks is listed once, in order of first appearance: "Библиотека"
    // repeats "и", so the list reads "Библотека". The first file line's accented letter fits the
    // page and draws no warning.
    EXPECT_NE(warnings[0].find(u"cannot hold \"Библотека\""), std::u16string::npos) << ToUtf8(warnings[0]);
    EXPECT_NE(warnings[1].find(u"line 7"), std::u16string::npos);
    EXPECT_NE(warnings[1].find(u"cannot hold \"图\""), std::u16string::npos) << ToUtf8(warnings[1]);
    // Warnings alone do not stop the output being written.
    EXPECT_TRUE(FileExists(dir / u"Setup.exe"));
}

class AuthoringChecks : public PackChecks {
protected:
    // Writes a tool executable, a descriptor and the description text into the scratch folder, and
    // returns the description's path to be used as the packing input.
    std::u16string Description(const std::string& text) const {
        dir.Write(u"tool.exe", test::MinimalPeImage());
        dir.Write(u"Tool.mcpXXX", "[PLUGIN]\r\n");
        dir.Write(u"package.orvik", text);
        return dir / u"package.orvik";
    }
};

// Every row shares a valid head, so each message comes from the single file or descriptor line in
// its body. The installer knows the descriptor only by the .mcpXXX ending of its destination, so
// both a file ending that way and a descriptor without it are refused.
TEST_F(AuthoringChecks, RefusesFilesTheInstallerWouldTakeForAnotherRole) {
    const std::string head = "title: T\nide: either\nkind: plugin\n";
    struct Case {
        const char* what;
        std::string body;
        const char* expected;
    } cases[] = {
        {"descriptor marker in a file's destination", "file: tool.exe => $PLUGIN$\\Tool.mcpXXX.exe\n",
         "would take this package file for the plugin descriptor"},
        {"descriptor without its marker",
         "file: tool.exe => $PLUGIN$\\tool.exe\ndescriptor: Tool.mcpXXX => $PLUGIN_MCP$\\Tool.mcp\n",
         "would install the descriptor as a package file"},
        {"only a descriptor", "descriptor: Tool.mcpXXX => $PLUGIN_MCP$\\Tool.mcpXXX\n", "FILE COUNT ERROR"},
        {"descriptor name Windows refuses",
         "file: tool.exe => $PLUGIN$\\tool.exe\ndescriptor: Tool.mcpXXX => $PLUGIN_MCP$\\a|b.mcpXXX\n",
         "names the package \"a|b\", which cannot be a file name"},
        {"unknown shorthand", "file: tool.exe => $Plugin$\\tool.exe\n", "Unknown shorthand please report"},
        {"missing source", "file: gone.exe => $PLUGIN$\\gone.exe\n", "gone.exe cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message = Refusal(Options(Description(head + c.body)));
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST_F(AuthoringChecks, NamesTheLineOfAMistakeInTheDescription) {
    struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        {"title: T\nide: both\n", "package.orvik:2: \"both\" is not one of kalvex, nimbra, either"},
        {"title: T\nkind: tool\n", "\"tool\" is not one of plugin, library, support-files, user-includes"},
        {"title: A Title=B\n", "package.orvik:1: a title containing \"Title=\""},
        {"title: T\ntitle: U\n", "package.orvik:2: \"title:\" is given twice"},
        {"# c\n\ntitle: T\nfile tool.exe\n", "package.orvik:4: expected \"name: value\""},
        {"title: T\nfile: tool.exe -> $PLUGIN$\\x\n", "expected \"SOURCE => DESTINATION\""},
        {"title: T\nfiles: tool.exe => x\n", "unknown name \"files\""},
        {"title: T\nide: kalvex\nfile: tool.exe => $PLUGIN$\\x\n", "needs a \"title:\", an \"ide:\" and a \"kind:\""},
        {"title: T\nide: kalvex\nkind: library\n", "names no file"},
        {"title: T\nid: My Package\n", "package.orvik:2: an id is up to 64 letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string message = Refusal(Options(Description(c.text)));
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

// The installer tells packages apart by AppId=, also across titles and
// versions; older installers pass the line over.
TEST(AuthoredScript, CarriesThePackagesId) {
    // The last field, the id, starts empty, so AppId= is built from the title with its blank
    // turned into an underscore.
    TAuthoredPackage package{u"Example Graphics", 2, 1, {{u"a.h", u"$LIBRARY_USER$\\a.h", false}}, u"2.1", u""};
    EXPECT_NE(BuildSetupScript(package).find("\r\nAppId=Example_Graphics\r\n"), std::string::npos);
    package.id = u"Example.Graphics";
    const std::string script = BuildSetupScript(package);
    // A given id is written unchanged, and AppId= must come before the [FILES] section.
    EXPECT_NE(script.find("\r\nAppId=Example.Graphics\r\n"), std::string::npos) << script;
    EXPECT_LT(script.find("AppId="), script.find("[FILES]"));
}

}  // namespace
}  // namespace orvik::pack
