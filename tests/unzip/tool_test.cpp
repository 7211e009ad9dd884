// orvik-unzip driven in-process: -t agrees with the interop manifest, -l
// lists, -x keeps every stored path below the folder, -P answers passwords.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/extract_fixture.h"
#include "tests/support/interop_manifest.h"
#include "unzip/UnzipCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvik::test {
namespace {

using test::EntrySpec;
using test::ZipBuilder;

// Exit status plus everything the tool wrote to its output and error streams.
struct TRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool in-process with string streams standing in for the console, so tests compare the
// exact text.
TRun Unzip(std::vector<std::u16string> arguments) {
    std::ostringstream out, err;
    const int status = unzip::RunUnzip(arguments, out, err);
    return {status, out.str(), err.str()};
}

// The path as the tool takes it on this system's command line.
std::u16string CommandLinePath(const std::u16string& windowsPath) { return FromUtf8(ToHostPath(windowsPath)); }

// Splits on newlines; getline yields nothing after a trailing newline, so "a\nb\n" gives two
// lines, not three.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Checks the tool's test command against what the manifest records about each fixture archive.
TEST(UnzipTool, TestAgreesWithTheInteropManifest) {
    const std::u16string folder = InteropFolder();
    if (folder.empty())
        GTEST_SKIP() << "no interop fixtures";
    for (const TInteropArchive& archive : LoadInteropManifest(folder)) {
        SCOPED_TRACE(archive.Archive);
        std::vector<std::u16string> arguments = {u"-t", CommandLinePath(folder + FromUtf8(archive.Archive))};
        // Each entry's password becomes a -P option inserted just after -t, ahead of the archive
        // path; several passworded entries add several options.
        for (const TInteropEntry& entry : archive.Entries)
            if (entry.Password)
                arguments.insert(arguments.begin() + 1, {u"-P", FromUtf8(*entry.Password)});
        const TRun run = Unzip(arguments);
        // An archive that cannot be opened must end with status 2 and an error containing the
        // recorded reason; with no recorded reason, the check looks for "?".
        if (!archive.ReaderOpens) {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(archive.ReaderOpenError.value_or("?")), std::string::npos) << run.err;
            continue;
        }
        const std::vector<std::string> lines = Lines(run.out);
        // One result line per entry plus the closing summary line.
        ASSERT_EQ(lines.size(), archive.Entries.size() + 1) << run.out;
        bool anyFailure = false;
        for (const TInteropEntry& entry : archive.Entries) {
            // The manifest's reader index says which output line belongs to the entry.
            const std::string& line = lines[static_cast<size_t>(entry.ReaderIndex)];
            if (entry.ReaderExtractError) {
                anyFailure = true;
                // Both result prefixes are eight characters wide: FAILED with two spaces, OK with
                // six, and a failure ends with ": " and the recorded error.
                EXPECT_TRUE(line.starts_with("FAILED  ")) << line;
                EXPECT_TRUE(line.ends_with(": " + *entry.ReaderExtractError)) << line;
            } else {
                EXPECT_TRUE(line.starts_with("OK      ")) << line;
            }
        }
        // Status 1 means at least one entry failed; 0 means all passed.
        EXPECT_EQ(run.status, anyFailure ? 1 : 0);
    }
}

TEST(UnzipTool, ListShowsSizesMethodsAndCrc) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.AddStored("readme.txt", "hello").Add(DeflatedEntry("docs/guide.txt", "deflated text"));
    fixture.Open(builder);
    const TRun run = Unzip({u"-l", CommandLinePath(fixture.Output("test.zip"))});
    EXPECT_EQ(run.status, 0);
    // The deflated entry's compressed size (18) exceeds its length (13), as it does for short
    // texts; the last line counts the entries.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "    Length  Method        Size  CRC-32    Name",
                                  "         5  Stored             5  3610a686  readme.txt",
                                  "        13  Deflated          18  f092268b  docs/guide.txt",
                                  "2 entries",
                              }));
}

// Three central headers for one entry's bytes, the shape of a small archive
// that writes gigabytes: the first opens, the others are refused.
TEST(UnzipTool, EntriesSharingTheirBytesAreRefused) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.AddStored("big.txt", std::string(100000, 'x'));
    // A single stored entry of 100000 bytes whose local header and data are reused three times.
    const Bytes single = builder.Build();
    EndRecordFields end = builder.EndRecord();
    // Keeps only the local header and the data, dropping the original central directory and end
    // record.
    Bytes bytes(single.begin(), single.begin() + end.directoryOffset);
    for (const char* name : {"big.txt", "copy1.txt", "copy2.txt"}) {
        // Each copy keeps the first header's sizes, CRC and local-header offset, so all three
        // names point at the same bytes.
        CentralHeaderFields header = builder.CentralHeaders()[0];
        header.name = name;
        AppendCentralHeader(bytes, header);
    }
    // The end record's counts become 3 and the directory size is recomputed; its offset is
    // unchanged because the local part is the same.
    end.entriesOnDisk = end.totalEntries = 3;
    end.directorySize = static_cast<uint32_t>(bytes.size() - end.directoryOffset);
    AppendEndRecord(bytes, end);
    const std::u16string archive = fixture.Output("bomb.zip");
    WriteWholeFile(archive, std::string(bytes.begin(), bytes.end()));
    const TRun run = Unzip({u"-t", CommandLinePath(archive)});
    EXPECT_EQ(run.status, 1);
    const std::string refused = ": Cannot extract file - its data overlaps another entry's (possible zip bomb)";
    // The first entry to claim the bytes is tested; each later claim fails, so status is 1 and two
    // of three fail.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"OK      big.txt", "FAILED  copy1.txt" + refused,
                                                        "FAILED  copy2.txt" + refused, "2 of 3 entries failed"}));
}

TEST(UnzipTool, ExtractKeepsEveryStoredPathBelowTheFolder) {
    TExtractFixture fixture;
    ZipBuilder builder;
    // Each stored entry's content is its own name; the names include parent steps, a rooted path
    // and a drive prefix.
    for (const char* name : {"dir/a.txt", "../evil.txt", "/rooted.txt", "C:/drive.txt", "sub/../../up.txt"})
        builder.AddStored(name, name);
    EntrySpec folder;
    folder.name = "empty/";
    folder.externalAttributes = faDirectory;
    builder.Add(folder);
    fixture.Open(builder);
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::filesystem::path root = ToHostPath(target);
    size_t files = 0;
    // Walks the folder above the target, so a file written beside the target instead of inside it
    // is found; the archive itself is skipped.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.parent_path()))
        if (entry.is_regular_file() && entry.path().filename() != "test.zip") {
            ++files;
            // Either separator is accepted after the root, since the host path may use either.
            EXPECT_TRUE(entry.path().string().starts_with(root.string() + "/") ||
                        entry.path().string().starts_with(root.string() + "\\"))
                << entry.path();
        }
    // All five stored files must land below the target; the folder entry adds a directory, not a
    // file.
    EXPECT_EQ(files, 5u);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "dir" / "a.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "empty"));
}

TEST(UnzipTool, FolderTimeAndAttributesComeAfterItsFiles) {
    TExtractFixture fixture;
    EntrySpec folder;
    folder.name = "locked/";
    folder.externalAttributes = faDirectory | faReadOnly;
    // DOS date layout: years since 1980 in bits 9 and up, month in bits 5 to 8, day in bits 0 to
    // 4; here 21 << 9 | 2 << 5 | 3 = 10819.
    folder.date = (2001 - 1980) << 9 | 2 << 5 | 3;
    // DOS time layout: hours from bit 11, minutes from bit 5, seconds halved in the low bits; 4 <<
    // 11 | 5 << 5 = 8352.
    folder.time = 4 << 11 | 5 << 5;
    ZipBuilder builder;
    builder.Add(folder).AddStored("locked/inside.txt", "inside");
    fixture.Open(builder);
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::u16string locked = target + u"\\locked";
    EXPECT_EQ(fixture.ReadOutput("out/locked/inside.txt"), "inside");
    // A file made after the folder's time was set would have moved it.
    EXPECT_EQ(GetLastWriteDosTime(locked), static_cast<uint32_t>(folder.date) << 16 | folder.time);
#ifndef _WIN32
    EXPECT_NE(GetAttributes(locked) & faReadOnly, 0u);  // Windows keeps no read-only bit on folders
#endif
    // Clears the read-only bit again, so the extracted folder is left writable after the test.
    SetAttributes(locked, faDirectory);
}

// A folder that cannot be made fails the entries inside it, each reported
// with the path in the way, and the others are extracted.
TEST(UnzipTool, AFolderThatCannotBeMadeFailsOnlyItsEntries) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;  // a name ending in '/' is a folder
        const char* fileInTheWay;          // made before extracting, or null
        std::vector<std::string> expected;
        const char* extracted;  // a file that is there all the same
    };
#ifdef _WIN32
    // The expected failure text ends with the system's own message for a path that already exists.
    const std::string exists = ToUtf8(SysErrorMessage(183));  // ERROR_ALREADY_EXISTS
#else
    const std::string exists = ToUtf8(SysErrorMessage(80));  // EEXIST: "The file exists"
#endif
    const Case cases[] = {
        {"a file, then a file below it",
         {"x", "x/y.txt", "z.txt"},
         nullptr,
         {"OK      x", "FAILED  x/y.txt: Cannot make the folder {}/x: " + exists, "OK      z.txt",
          "1 of 3 entries failed"},
         "z.txt"},
        {"a file already in the folder's place",
         {"docs/a.txt", "docs/", "docs/deep/b.txt", "c.txt"},
         "docs",
         {"FAILED  docs/a.txt: Cannot make the folder {}/docs: " + exists,
          "FAILED  docs/: Cannot make the folder {}/docs: " + exists,
          "FAILED  docs/deep/b.txt: Cannot make the folder {}/docs: " + exists, "OK      c.txt",
          "3 of 4 entries failed"},
         "c.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExtractFixture fixture;
        ZipBuilder builder;
        for (const std::string& name : c.entries) {
            EntrySpec entry;
            entry.name = name;
            // A file entry's data is its own name, which is how the final check knows what the
            // extracted file must contain; folder entries have no data.
            entry.data = test::ToBytes(name.ends_with('/') ? "" : name);
            entry.externalAttributes = name.ends_with('/') ? faDirectory : faArchive;
            builder.Add(entry);
        }
        fixture.Open(builder);
        const std::u16string target = fixture.Output("out");
        // The target in host form with a trailing separator replaces "{}/" in the expected lines.
        const std::string root = ToHostPath(target + u"\\");
        if (c.fileInTheWay) {
            // The target folder is made first so the blocking file can be written inside it.
            std::filesystem::create_directories(HostPathOf(target));
            WriteWholeFile(fixture.Output(std::string("out/") + c.fileInTheWay), std::string("in the way"));
        }
        const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
        EXPECT_EQ(run.status, 1) << run.err;
        std::vector<std::string> expected;
        for (std::string line : c.expected) {
            // Only the first "{}/" in each line is replaced; each expected line has one.
            if (const size_t at = line.find("{}/"); at != std::string::npos)
                line.replace(at, 3, root);
            expected.push_back(line);
        }
        EXPECT_EQ(Lines(run.out), expected);
        EXPECT_EQ(fixture.ReadOutput(std::string("out/") + c.extracted), c.extracted);
    }
}

TEST(UnzipTool, DeviceNamesAreRefused) {
    TExtractFixture fixture;
    ZipBuilder builder;
    // Device names are matched case-blind on the part before the first dot, trailing spaces
    // included, and in any path component; "console" and "com10" are not device names.
    for (const char* name : {"NUL", "aux.c", "dir/Com1.txt", "lpt9 .log", "CON/inside.txt", "console.txt", "com10"})
        builder.AddStored(name, "data");
    fixture.Open(builder);
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    // Seven entry lines and the summary.
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], "FAILED  NUL: Cannot extract file - \"NUL\" is a device name on Windows");
    EXPECT_EQ(lines[1], "FAILED  aux.c: Cannot extract file - \"aux.c\" is a device name on Windows");
    // The message quotes the path component that is a device name, not the whole stored name.
    EXPECT_EQ(lines[2], "FAILED  dir/Com1.txt: Cannot extract file - \"Com1.txt\" is a device name on Windows");
    EXPECT_EQ(lines[3], "FAILED  lpt9 .log: Cannot extract file - \"lpt9 .log\" is a device name on Windows");
    EXPECT_EQ(lines[4], "FAILED  CON/inside.txt: Cannot extract file - \"CON\" is a device name on Windows");
    EXPECT_EQ(lines[5], "OK      console.txt");
    EXPECT_EQ(lines[6], "OK      com10");
    EXPECT_EQ(lines[7], "5 of 7 entries failed");
}

TEST(UnzipTool, PasswordOptionAnswersThePasswordRequest) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.Add(Encrypted(DeflatedEntry("secret.txt", "classified"), "open sesame"));
    fixture.Open(builder);
    const std::u16string archive = CommandLinePath(fixture.Output("test.zip"));
    // Without -P, testing the encrypted entry fails with an invalid password and status 1.
    const TRun without = Unzip({u"-t", archive});
    EXPECT_EQ(without.status, 1);
    EXPECT_EQ(Lines(without.out)[0], "FAILED  secret.txt: Cannot extract file - invalid password");
    const TRun with = Unzip({u"-t", u"-P", u"open sesame", archive});
    EXPECT_EQ(with.status, 0);
    // With the right password the output is exactly the OK line and the summary.
    EXPECT_EQ(with.out, "OK      secret.txt\nAll 1 entries tested OK\n");
}

// True only when the shell runs the command and it exits with status 0.
bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// Uses the POSIX shell's command -v to check that the tool is on the PATH, discarding its output.
bool Have(const std::string& tool) { return Shell("command -v " + tool + " >/dev/null 2>&1"); }

// Python's zipfile, like every current tool, sets the UTF-8 flag on a name
// outside ASCII.
TEST(UnzipTool, NamesWithTheUtf8FlagAreUtf8) {
    if (!Have("python3"))
        GTEST_SKIP() << "no python3";
    TExtractFixture fixture;
    const std::u16string archive = fixture.Output("utf8.zip");
    ASSERT_TRUE(
        Shell("python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1], 'w').writestr("
              "'Gr\\u00fc\\u00dfe/\\u043f\\u0440\\u0438\\u0432\\u0435\\u0442.txt', 'hallo')\" '" +
              HostPathOf(archive).string() + "'"));
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(archive), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The same code points written as C++ universal character names must appear as the extracted
    // folder and file names.
    EXPECT_EQ(ReadWholeFile(HostPathOf(target) / "Gr\u00fc\u00dfe" / "\u043f\u0440\u0438\u0432\u0435\u0442.txt"),
              "hallo");
}

// Info-ZIP's zip on Linux encrypts with the password's UTF-8 bytes; the
// ANSI form of "pässwörd" differs from them.
TEST(UnzipTool, APasswordIsAlsoTriedInUtf8) {
    if (!Have("zip"))
        GTEST_SKIP() << "no zip";
    TExtractFixture fixture;
    WriteWholeFile(fixture.Output("plain.txt"), std::string("locked away"));
    const std::string archive = HostPathOf(fixture.Output("locked.zip")).string();
    // -j stores only the file name and -q silences zip; the password goes to zip as the literal's
    // narrow bytes in the shell command.
    ASSERT_TRUE(Shell("zip -q -j -P 'p\u00e4ssw\u00f6rd' '" + archive + "' '" +
                      HostPathOf(fixture.Output("plain.txt")).string() + "'"));
    // The archive path is already a host path, so it is only converted from UTF-8, not passed
    // through CommandLinePath.
    const TRun run = Unzip({u"-t", u"-P", u"p\u00e4ssw\u00f6rd", FromUtf8(archive)});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "OK      plain.txt\nAll 1 entries tested OK\n");
}

TEST(UnzipTool, HelpPrintsTheUsageAndSucceeds) {
    for (const char16_t* option : {u"--help", u"-h"}) {
        const TRun run = Unzip({option});
        EXPECT_EQ(run.status, 0);
        // Both help options print exactly the usage text to the output stream, write nothing to
        // the error stream, and succeed.
        EXPECT_EQ(run.out, unzip::kUsage);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_NE(std::string(unzip::kUsage).find("orvik-unzip --help"), std::string::npos);
}

TEST(UnzipTool, RefusesCommandLinesItCannotTake) {
    // Refused in turn: no arguments, no command, a command without an archive, -x without -d, -d
    // with -t, two commands, two archives, -P without a value, and an unknown option.
    const std::vector<std::vector<std::u16string>> bad = {{},
                                                          {u"a.zip"},
                                                          {u"-l"},
                                                          {u"-x", u"a.zip"},
                                                          {u"-t", u"-d", u"dir", u"a.zip"},
                                                          {u"-l", u"-t", u"a.zip"},
                                                          {u"-l", u"a.zip", u"b.zip"},
                                                          {u"-P"},
                                                          {u"-q", u"a.zip"}};
    for (const auto& arguments : bad) {
        const TRun run = Unzip(arguments);
        EXPECT_EQ(run.status, 2);
        // Every refused command line ends with status 2 and the usage text on the error stream.
        EXPECT_NE(run.err.find("usage: orvik-unzip"), std::string::npos);
    }
    // A missing archive is also status 2, with the error prefixed by the tool name and the path as
    // given.
    const TRun missing = Unzip({u"-l", u"no-such-archive.zip"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.starts_with("orvik-unzip: no-such-archive.zip: ")) << missing.err;
}

}  // namespace
}  // namespace orvik::test
