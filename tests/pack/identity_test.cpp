// Setup.exe's own name and version: orvik-pack sets the version resource
// (and optionally the icon) in its copy of the stub. Read back by readers
// that share no code with the writer: Python's pefile on Linux, Windows' own
// version API under Wine; the packed installer must still find its payload.
#include "pack/PackError.h"
#include "pack/PackRun.h"
#include "pack/VersionResource.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/ProgramVersion.h"
#include "platform/Text.h"
#include "tests/support/pe_image.h"
#include "tests/support/scratch_folder.h"
#include "zip/AbZipArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvik::pack {
namespace {

using test::TScratchFolder;

// Handed to every pack below as the options' fixed DOS time, so the entries' stamps do not depend
// on when the scratch files were written.
constexpr uint32_t kFixedTime = 0x58210000;  // 2024-01-01 00:00:00

// Climbs three levels from this file's path: tests/pack/identity_test.cpp gives tests/pack, then
// tests, then the folder that holds resources; this depends on __FILE__ naming the file together
// with its folders.
std::filesystem::path SourceRoot() { return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path(); }

using TTexts = std::map<std::string, std::string>;

// Version texts and numbers as "name=value"; "icon" says whether Explorer's
// icon group holds exactly the pictures of `icon`; "kept" lists digests of
// every other resource, to compare with the stub's.
constexpr const char* kPefileReader = R"(
import hashlib, pefile, sys
pe = pefile.PE(sys.argv[1])
for info in pe.FileInfo[0]:
    for table in getattr(info, 'StringTable', []):
        for name, value in table.entries.items():
            print(name.decode() + '=' + value.decode())
    for var in getattr(info, 'Var', []):
        print('Translation=' + var.entry[b'Translation'])
fixed = pe.VS_FIXEDFILEINFO[0]
def dotted(ms, ls): return '%d.%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
print('fixed.FileVersion=' + dotted(fixed.FileVersionMS, fixed.FileVersionLS))
print('fixed.ProductVersion=' + dotted(fixed.ProductVersionMS, fixed.ProductVersionLS))
def data(entry): return pe.get_data(entry.data.struct.OffsetToData, entry.data.struct.Size)
kinds = {e.id: e for e in pe.DIRECTORY_ENTRY_RESOURCE.entries}
icons = {e.id: data(e.directory.entries[0]) for e in kinds[3].directory.entries}
group = data(kinds[14].directory.entries[0].directory.entries[0])
count = int.from_bytes(group[4:6], 'little')
shown = [icons[int.from_bytes(group[6 + 14 * i + 12:6 + 14 * i + 14], 'little')] for i in range(count)]
if len(sys.argv) > 2:
    ico = open(sys.argv[2], 'rb').read()
    n = int.from_bytes(ico[4:6], 'little')
    pictures = []
    for i in range(n):
        size, offset = (int.from_bytes(ico[6 + 16 * i + k:6 + 16 * i + k + 4], 'little') for k in (8, 12))
        pictures.append(ico[offset:offset + size])
    print('icon=' + str(shown == pictures))
kept = []
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    if kind.id in (3, 14, 16):
        continue
    for name in kind.directory.entries:
        kept.append('%s/%s/%s' % (kind.id, name.name or name.id, hashlib.sha1(data(name.directory.entries[0])).hexdigest()))
print('kept=' + ' '.join(kept))
)";

#ifdef _WIN32
// The texts through GetFileVersionInfo, as Explorer reads them.
TTexts ReadVersion(const std::u16string& file) {
    // On Windows wchar_t is 16 bits wide, so the UTF-16 text can be passed to the wide API as it
    // is.
    const auto* name = reinterpret_cast<const wchar_t*>(file.c_str());
    // The size call returns zero when the file has no version resource or cannot be read; the
    // block then stays empty and the reader returns no texts at all.
    std::string block(GetFileVersionInfoSizeW(name, nullptr), '\0');
    if (block.empty() || !GetFileVersionInfoW(name, 0, DWORD(block.size()), block.data()))
        return {};
    TTexts texts;
    // Only these seven names are looked up, so a text written under any other name never reaches
    // the map and the comparison covers just these and the fixed numbers.
    for (const char16_t* key : {u"CompanyName", u"FileDescription", u"FileVersion", u"LegalCopyright",
                                u"OriginalFilename", u"ProductName", u"ProductVersion"}) {
        void* value = nullptr;
        UINT length = 0;
        // The string table is looked up only under the block name 040904B0, the same pair the
        // pefile check expects as Translation; texts under any other table are not seen here.
        const std::u16string path = u"\\StringFileInfo\\040904B0\\" + std::u16string(key);
        // A value of length zero is treated like a missing one, so an empty text and a text left
        // out both read as absent.
        if (VerQueryValueW(block.data(), reinterpret_cast<const wchar_t*>(path.c_str()), &value, &length) && length)
            texts[ToUtf8(key)] = ToUtf8(static_cast<const char16_t*>(value));
    }
    void* fixed = nullptr;
    UINT length = 0;
    // The root query gives the fixed-size block with the numeric versions, reported under the same
    // fixed.* names the Python reader prints.
    if (VerQueryValueW(block.data(), L"\\", &fixed, &length)) {
        const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
        auto dotted = [](DWORD ms, DWORD ls) {
            return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
                   std::to_string(ls & 0xFFFF);
        };
        texts["fixed.FileVersion"] = dotted(info->dwFileVersionMS, info->dwFileVersionLS);
        texts["fixed.ProductVersion"] = dotted(info->dwProductVersionMS, info->dwProductVersionLS);
    }
    return texts;
}
#else
// Asks the shell's command -v; exit status zero means the program was found on the search path or
// as the given file.
bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the first interpreter that both exists and can import pefile, or an empty string when
// none can; SetUp skips the fixture on empty, and each read searches again.
std::string PythonWithPefile() {
    // Debian's own interpreter first: python3-pefile installs there.
    for (const char* python : {"/usr/bin/python3", "python3"})
        if (Installed(python) && RunProgram({python, "-c", "import pefile"}).exitCode == 0)
            return python;
    return {};
}

// Runs the embedded script on the file and adds the icon as its second argument only when one is
// given, because the script prints its icon= line only then.
TTexts ReadWithPefile(const std::string& file, const std::string& icon = {}) {
    std::vector<std::string> command = {PythonWithPefile(), "-c", kPefileReader, file};
    if (!icon.empty())
        command.push_back(icon);
    const TProgramResult run = RunProgram(command);
    // A failed run is recorded but its output is still parsed, so the failure shows the script's
    // output and the later comparisons show what is missing.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    TTexts texts;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so a value that itself holds '=' stays whole; lines without one
        // are dropped and a repeated name keeps its last value.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            texts[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return texts;
}
#endif

// Each test gets a fresh scratch folder; SetUp fills stub before Pack is called, and Pack writes
// its description and its output into the same folder.
class SetupIdentity : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        // The Windows build packs against the installer stub whose path the build supplies.
        stub = FromHostPath(ORVIK_INSTALLER_STUB);
#else
        // Skips before anything is built when the reader or the cross tools are absent, so the
        // tests report a skip instead of failing.
        if (PythonWithPefile().empty() || !Installed("x86_64-w64-mingw32-windres") ||
            !Installed("x86_64-w64-mingw32-gcc"))
            GTEST_SKIP() << "needs python3-pefile and the MinGW-w64 compiler (Debian packages python3-pefile, "
                            "g++-mingw-w64-x86-64-posix)";
        stub = BuildStub();
#endif
    }

#ifndef _WIN32
    // A Windows program with the installer's own resources, linked as the
    // installer is: the stub's layout, without building the installer.
    std::u16string BuildStub() {
        // The installer's resource script and the files it names live in resources; -I makes its
        // includes resolve from there.
        const std::string resources = (SourceRoot() / "resources").string();
        dir.Write(u"main.c", "int main(void) { return 0; }\n");
        const TProgramResult windres =
            RunProgram({"x86_64-w64-mingw32-windres", "-I", resources, resources + "/OrvikSetup.rc", "-O", "coff", "-o",
                        ToHostPath(dir / u"resources.o")});
        EXPECT_EQ(windres.exitCode, 0) << windres.output;
        // Linking the compiled resources into an empty program gives a stub that carries the
        // installer's resources, stripped (-s) and marked as a GUI program (-mwindows).
        const TProgramResult gcc = RunProgram({"x86_64-w64-mingw32-gcc", "-s", "-mwindows", ToHostPath(dir / u"main.c"),
                                               ToHostPath(dir / u"resources.o"), "-o", ToHostPath(dir / u"Stub.exe")});
        EXPECT_EQ(gcc.exitCode, 0) << gcc.output;
        // Returned even when a step failed; the EXPECTs above have already recorded the failure
        // with the tool's output.
        return dir / u"Stub.exe";
    }
#endif

    // The library example with this version line, packed.
    TPackResult Pack(const std::string& version, const TIdentityOptions& identity) {
        dir.Write(u"Graphics.h", "#pragma once\n");
        // The version argument is spliced in as a whole line, so it must end in a newline or be
        // empty, in which case the description has no version line.
        dir.Write(u"library.orvik", "title: Example Graphics Library\nide: either\nkind: library\n" + version +
                                        "file: Graphics.h => $LIBRARY_USER$\\Graphics\\Graphics.h\n");
        // The output is GraphicsSetup.exe, the name the version resource must report as
        // OriginalFilename.
        TPackOptions options{dir / u"library.orvik", stub, dir / u"GraphicsSetup.exe", true, kFixedTime};
        options.identity = identity;
        // Refused input comes back as an EPackError, as the checks test below shows.
        return PackSetup(options);
    }

    TScratchFolder dir;
    std::u16string stub;
};

TEST_F(SetupIdentity, TheVersionResourceNamesThePackage) {
    // An icon file from the source tree; the pefile reader compares the pictures in the packed
    // group with this file's pictures.
    const std::string icon = (SourceRoot() / "resources" / "kind_library.ico").string();
    const TPackResult result =
        Pack("version: 2.1.3 beta\n",
             {.company = u"Example Ltd", .copyright = u"© 2024 Example Ltd", .icon = FromHostPath(icon)});
    // The built stub carries resources, so unlike the minimal image used below it gives no
    // warning.
    EXPECT_TRUE(result.warnings.empty());
    // FileDescription is the title plus " Setup", ProductName the title, both version texts the
    // line as written, while the fixed numbers take only its leading numbers: "2.1.3 beta" becomes
    // 2.1.3.0.
    const TTexts expected = {
        {"CompanyName", "Example Ltd"},
        {"FileDescription", "Example Graphics Library Setup"},
        {"FileVersion", "2.1.3 beta"},
        {"LegalCopyright", "© 2024 Example Ltd"},
        {"OriginalFilename", "GraphicsSetup.exe"},
        {"ProductName", "Example Graphics Library"},
        {"ProductVersion", "2.1.3 beta"},
        {"fixed.FileVersion", "2.1.3.0"},
        {"fixed.ProductVersion", "2.1.3.0"},
    };
#ifdef _WIN32
    // Map equality means exactly these nine names were found; icon and kept resources are checked
    // only by the pefile reader.
    EXPECT_EQ(ReadVersion(dir / u"GraphicsSetup.exe"), expected);
#else
    TTexts read = ReadWithPefile(ToHostPath(dir / u"GraphicsSetup.exe"), icon);
    // "True" is Python's text for a true comparison: the group shows the icon file's pictures, in
    // the same order.
    EXPECT_EQ(read["icon"], "True");
    EXPECT_EQ(read["Translation"], "0x0409 0x04b0");
    // The banner, the other icon groups and the manifest are the stub's own.
    EXPECT_EQ(read["kept"], ReadWithPefile(ToHostPath(stub))["kept"]);
    // Entries read kind/name/digest; this one requires a kept resource of kind 24 named 1, so the
    // equality above cannot pass with two empty lists.
    EXPECT_NE(read["kept"].find("24/1/"), std::string::npos) << read["kept"];
    // These three lines are not version texts; removing them lets the rest compare with expected
    // exactly.
    for (const char* other : {"icon", "Translation", "kept"})
        read.erase(other);
    EXPECT_EQ(read, expected);
#endif
    // The archive is still found behind the changed stub.
    TAbZipArchive archive(dir / u"GraphicsSetup.exe", fmOpenRead | fmShareDenyNone);
    archive.Load();
    // Two entries come back for a description that names one file.
    EXPECT_EQ(archive.ItemCount(), 2);
}

TEST_F(SetupIdentity, APackageWithoutTheTextsLeavesThemOut) {
    Pack("", {.description = u"Graphics for Kalvex"});
#ifdef _WIN32
    TTexts read = ReadVersion(dir / u"GraphicsSetup.exe");
#else
    TTexts read = ReadWithPefile(ToHostPath(dir / u"GraphicsSetup.exe"));
#endif
    // An absent company writes no CompanyName at all.
    EXPECT_EQ(read.count("CompanyName"), 0u);
    EXPECT_EQ(read.count("LegalCopyright"), 0u);
    EXPECT_EQ(read["FileDescription"], "Graphics for Kalvex");
    EXPECT_EQ(read["ProductVersion"], "1");
    EXPECT_EQ(read["fixed.ProductVersion"], "1.0.0.0");
}

TEST(VersionNumbers, AreReadFromTheStartOfThePackagesVersion) {
    // Each text with the numbers it must give, or nullopt when refused: missing parts are zero,
    // text after the numbers and a trailing dot are ignored, each part must fit 16 bits (65535
    // passes, 65536 fails), and the text must start with a digit.
    struct Case {
        const char16_t* text;
        std::optional<TVersionNumbers> numbers;
    } cases[] = {
        {u"1", TVersionNumbers{1, 0, 0, 0}},
        {u"2.1", TVersionNumbers{2, 1, 0, 0}},
        {u"2.1.0.7", TVersionNumbers{2, 1, 0, 7}},
        {u"2.1 beta", TVersionNumbers{2, 1, 0, 0}},
        {u"2.1.", TVersionNumbers{2, 1, 0, 0}},
        {u"65535.0", TVersionNumbers{65535, 0, 0, 0}},
        {u"65536", std::nullopt},
        {u"beta 2", std::nullopt},
        {u"", std::nullopt},
        {u".1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseVersionNumbers(c.text), c.numbers) << ToUtf8(c.text);
}

// The installer heads its /? text with the product name and version it
// finds in its own resource; its reader must find what the packer wrote,
// whatever the lengths (each value starts on a 32-bit boundary).
TEST(VersionNumbers, TheInstallerReadsTheTextsThePackerWrote) {
    // Names and versions of one, two and many characters put each following value at a different
    // offset, so every padding length is met.
    for (const std::u16string name : {u"A", u"AB", u"Example Graphics Library", u"Graphics Library"}) {
        for (const std::u16string version : {u"2", u"2.1", u"2.1.0.7 beta"}) {
            // Two sets of numbers and three texts; the empty CompanyName must come back as nothing
            // between its bars.
            const std::string bytes =
                VersionResourceBytes({{2, 1, 0, 0},
                                      {2, 1, 0, 0},
                                      {{u"CompanyName", u""}, {u"ProductName", name}, {u"ProductVersion", version}}});
            // Copies the bytes into 16-bit units, two bytes each, the form the installer's reader
            // takes.
            std::u16string resource(bytes.size() / 2, u'\0');
            std::memcpy(resource.data(), bytes.data(), resource.size() * 2);
            std::u16string read;
            // Asked in another order than written, so each text is found by its key; read += u"|"
            // yields read itself, so each text lands after its bar: name "A" with version "2"
            // gives "|A||2".
            for (const char16_t* key : {u"ProductName", u"CompanyName", u"ProductVersion"})
                AppendVersionInfoText(resource, key, read += u"|");
            EXPECT_EQ(read, u"|" + name + u"||" + version);
        }
    }
}

// Found before anything is written; a stub without resources (the tests'
// smallest executable) is packed as it is, with a warning.
TEST(SetupIdentityChecks, RefusesWhatCannotBeShownAndWarnsOfAStubWithoutResources) {
    TScratchFolder dir;
    // The tests' minimal executable has no resources, which causes the one warning checked at the
    // end.
    dir.Write(u"Stub.exe", test::MinimalPeImage());
    dir.Write(u"a.txt", "a");
    dir.Write(u"not.ico", "not an icon");
    // Rewrites p.orvik on each call so the version line can differ per case; every call packs into
    // the same Setup.exe.
    auto pack = [&](const std::string& version, const std::u16string& icon) {
        dir.Write(u"p.orvik",
                  "title: T\nide: either\nkind: library\n" + version + "file: a.txt => $LIBRARY_USER$\\a.txt\n");
        TPackOptions options{dir / u"p.orvik", dir / u"Stub.exe", dir / u"Setup.exe", true, kFixedTime};
        options.identity.icon = icon;
        return PackSetup(options);
    };
    // Each case pairs a version line and an icon with part of the expected message: a version
    // without leading numbers, a file that is not an icon, and an icon that does not exist.
    for (const auto& [version, icon, problem] :
         {std::tuple{"version: beta\n", std::u16string(), u"version \"beta\" does not start with numbers"},
          std::tuple{"", dir / u"not.ico", u"is not a readable icon file"},
          std::tuple{"", dir / u"missing.ico", u"is not a readable icon file"}}) {
        try {
            pack(version, icon);
            ADD_FAILURE() << "packed";
        } catch (const EPackError& e) {
            EXPECT_NE(e.Message().find(problem), std::u16string::npos) << ToUtf8(e.Message());
        }
        // Checked after every case: a refused pack leaves no output behind.
        EXPECT_FALSE(FileExists(dir / u"Setup.exe"));
    }
    // No version line and no icon: this pack succeeds, and the stub without resources is its only
    // warning.
    const TPackResult result = pack("", u"");
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find(u"no resources"), std::u16string::npos);
}

}  // namespace
}  // namespace orvik::pack
