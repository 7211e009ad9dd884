// orvik-unzip driven in-process: -t agrees with the interop manifest, -l
// lists, -x keeps every stored path below the folder, -P answers passwords.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/extract_fixture.h"
#include "tests/support/interop_manifest.h"
#include "unzip/UnzipCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace orvik::test {
namespace {

using test::EntrySpec;
using test::ZipBuilder;

struct TRun {
    int status;
    std::string out;
    std::string err;
};

TRun Unzip(std::vector<std::u16string> arguments) {
    std::ostringstream out, err;
    const int status = unzip::RunUnzip(arguments, out, err);
    return {status, out.str(), err.str()};
}

// The path as the tool takes it on this system's command line.
std::u16string CommandLinePath(const std::u16string& windowsPath) { return FromUtf8(ToHostPath(windowsPath)); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(UnzipTool, TestAgreesWithTheInteropManifest) {
    const std::u16string folder = InteropFolder();
    if (folder.empty())
        GTEST_SKIP() << "no interop fixtures";
    for (const TInteropArchive& archive : LoadInteropManifest(folder)) {
        SCOPED_TRACE(archive.Archive);
        std::vector<std::u16string> arguments = {u"-t", CommandLinePath(folder + FromUtf8(archive.Archive))};
        for (const TInteropEntry& entry : archive.Entries)
            if (entry.Password)
                arguments.insert(arguments.begin() + 1, {u"-P", FromUtf8(*entry.Password)});
        const TRun run = Unzip(arguments);
        if (!archive.ReaderOpens) {
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.err.find(archive.ReaderOpenError.value_or("?")), std::string::npos) << run.err;
            continue;
        }
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), archive.Entries.size() + 1) << run.out;
        bool anyFailure = false;
        for (const TInteropEntry& entry : archive.Entries) {
            const std::string& line = lines[static_cast<size_t>(entry.ReaderIndex)];
            if (entry.ReaderExtractError) {
                anyFailure = true;
                EXPECT_TRUE(line.starts_with("FAILED  ")) << line;
                EXPECT_TRUE(line.ends_with(": " + *entry.ReaderExtractError)) << line;
            } else {
                EXPECT_TRUE(line.starts_with("OK      ")) << line;
            }
        }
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
    const Bytes single = builder.Build();
    EndRecordFields end = builder.EndRecord();
    Bytes bytes(single.begin(), single.begin() + end.directoryOffset);
    for (const char* name : {"big.txt", "copy1.txt", "copy2.txt"}) {
        CentralHeaderFields header = builder.CentralHeaders()[0];
        header.name = name;
        AppendCentralHeader(bytes, header);
    }
    end.entriesOnDisk = end.totalEntries = 3;
    end.directorySize = static_cast<uint32_t>(bytes.size() - end.directoryOffset);
    AppendEndRecord(bytes, end);
    const std::u16string archive = fixture.Output("bomb.zip");
    WriteWholeFile(archive, std::string(bytes.begin(), bytes.end()));
    const TRun run = Unzip({u"-t", CommandLinePath(archive)});
    EXPECT_EQ(run.status, 1);
    const std::string refused = ": Cannot extract file - its data overlaps another entry's (possible zip bomb)";
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{"OK      big.txt", "FAILED  copy1.txt" + refused,
                                                        "FAILED  copy2.txt" + refused, "2 of 3 entries failed"}));
}

TEST(UnzipTool, ExtractKeepsEveryStoredPathBelowTheFolder) {
    TExtractFixture fixture;
    ZipBuilder builder;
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
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.parent_path()))
        if (entry.is_regular_file() && entry.path().filename() != "test.zip") {
            ++files;
            EXPECT_TRUE(entry.path().string().starts_with(root.string() + "/") ||
                        entry.path().string().starts_with(root.string() + "\\"))
                << entry.path();
        }
    EXPECT_EQ(files, 5u);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "dir" / "a.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "empty"));
}

TEST(UnzipTool, FolderTimeAndAttributesComeAfterItsFiles) {
    TExtractFixture fixture;
    EntrySpec folder;
    folder.name = "locked/";
    folder.externalAttributes = faDirectory | faReadOnly;
    folder.date = (2001 - 1980) << 9 | 2 << 5 | 3;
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
            entry.data = test::ToBytes(name.ends_with('/') ? "" : name);
            entry.externalAttributes = name.ends_with('/') ? faDirectory : faArchive;
            builder.Add(entry);
        }
        fixture.Open(builder);
        const std::u16string target = fixture.Output("out");
        const std::string root = ToHostPath(target + u"\\");
        if (c.fileInTheWay) {
            std::filesystem::create_directories(HostPathOf(target));
            WriteWholeFile(fixture.Output(std::string("out/") + c.fileInTheWay), std::string("in the way"));
        }
        const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
        EXPECT_EQ(run.status, 1) << run.err;
        std::vector<std::string> expected;
        for (std::string line : c.expected) {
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
    for (const char* name : {"NUL", "aux.c", "dir/Com1.txt", "lpt9 .log", "CON/inside.txt", "console.txt", "com10"})
        builder.AddStored(name, "data");
    fixture.Open(builder);
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], "FAILED  NUL: Cannot extract file - \"NUL\" is a device name on Windows");
    EXPECT_EQ(lines[1], "FAILED  aux.c: Cannot extract file - \"aux.c\" is a device name on Windows");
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
    const TRun without = Unzip({u"-t", archive});
    EXPECT_EQ(without.status, 1);
    EXPECT_EQ(Lines(without.out)[0], "FAILED  secret.txt: Cannot extract file - invalid password");
    const TRun with = Unzip({u"-t", u"-P", u"open sesame", archive});
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.out, "OK      secret.txt\nAll 1 entries tested OK\n");
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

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
    ASSERT_TRUE(Shell("zip -q -j -P 'p\u00e4ssw\u00f6rd' '" + archive + "' '" +
                      HostPathOf(fixture.Output("plain.txt")).string() + "'"));
    const TRun run = Unzip({u"-t", u"-P", u"p\u00e4ssw\u00f6rd", FromUtf8(archive)});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "OK      plain.txt\nAll 1 entries tested OK\n");
}

#ifndef _WIN32
// Python's zipfile writes each argument "name>target" as a Unix link entry
// (mode 0120777, as zip -y does), any other as a regular file holding its
// name.
constexpr const char* kMakeLinkArchive =
    "import sys, zipfile\n"
    "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
    "for arg in sys.argv[2:]:\n"
    "    name, _, target = arg.partition('>')\n"
    "    info = zipfile.ZipInfo(name)\n"
    "    info.create_system = 3\n"
    "    info.external_attr = (0o120777 if target else 0o100644) << 16\n"
    "    z.writestr(info, target or name)\n"
    "z.close()\n";

// A link is made only where its target stays inside the folder, and no
// later entry is written through one.
TEST(UnzipTool, LinksStayInsideTheFolder) {
    if (!Have("python3"))
        GTEST_SKIP() << "no python3";
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        std::vector<std::string> expected;
        std::vector<std::pair<std::string, std::string>> links;  // made: name, target
        std::vector<std::string> absent;                         // neither file nor link, below the folder or beside it
    };
    const Case cases[] = {
        {"a link inside",
         {"docs/readme.txt", "docs/guide>../docs/readme.txt"},
         {"OK      docs/readme.txt", "OK      docs/guide", "All 2 entries extracted OK"},
         {{"docs/guide", "../docs/readme.txt"}},
         {}},
        {"a link outside",
         {"docs/out>../../secret", "keep.txt"},
         {"FAILED  docs/out: Cannot extract file - the link target \"../../secret\" leaves the extraction folder",
          "OK      keep.txt", "1 of 2 entries failed"},
         {},
         {"out/docs/out"}},
        {"an absolute target",
         {"abs>/etc/passwd"},
         {"FAILED  abs: Cannot extract file - the link target \"/etc/passwd\" leaves the extraction folder",
          "1 of 1 entries failed"},
         {},
         {"out/abs"}},
        {"a chain through a link to its own folder",
         {"a>.", "b>a/.."},
         {"OK      a", "FAILED  b: Cannot extract file - the link target \"a/..\" leaves the extraction folder",
          "1 of 2 entries failed"},
         {{"a", "."}},
         {"out/b"}},
        {"an entry through a link",
         {"l>..", "l/x.txt", "m>.", "m/y.txt"},
         {"FAILED  l: Cannot extract file - the link target \"..\" leaves the extraction folder", "OK      l/x.txt",
          "OK      m", "FAILED  m/y.txt: Cannot extract file - the path goes through the link {}/m",
          "2 of 4 entries failed"},
         {{"m", "."}},
         {"x.txt", "out/y.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExtractFixture fixture;
        WriteWholeFile(fixture.Output("make.py"), std::string(kMakeLinkArchive));
        std::string command = "python3 '" + HostPathOf(fixture.Output("make.py")).string() + "' '" +
                              HostPathOf(fixture.Output("links.zip")).string() + "'";
        for (const std::string& entry : c.entries)
            command += " '" + entry + "'";
        ASSERT_TRUE(Shell(command));
        const std::u16string target = fixture.Output("out");
        const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("links.zip")), u"-d", CommandLinePath(target)});
        std::vector<std::string> expected;
        for (std::string line : c.expected) {
            if (const size_t at = line.find("{}/"); at != std::string::npos)
                line.replace(at, 3, ToHostPath(target + u"\\"));
            expected.push_back(line);
        }
        EXPECT_EQ(Lines(run.out), expected);
        EXPECT_EQ(run.status, c.expected.back().starts_with("All") ? 0 : 1);
        const std::filesystem::path root = HostPathOf(target);
        for (const auto& [name, linkTarget] : c.links) {
            EXPECT_TRUE(std::filesystem::is_symlink(root / name)) << name;
            EXPECT_EQ(std::filesystem::read_symlink(root / name).string(), linkTarget);
        }
        for (const std::string& name : c.absent)
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root.parent_path() / name))) << name;
    }
}

TEST(UnzipTool, ZipMadeLinkBecomesALink) {
    if (!Have("zip"))
        GTEST_SKIP() << "no zip";
    TExtractFixture fixture;
    const std::filesystem::path source = HostPathOf(fixture.Output("source"));
    std::filesystem::create_directories(source);
    WriteWholeFile(fixture.Output("source/file.txt"), std::string("linked to"));
    std::filesystem::create_symlink("file.txt", source / "link");
    ASSERT_TRUE(Shell("cd '" + source.string() + "' && zip -q -y ../links.zip file.txt link"));
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("links.zip")), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::filesystem::path link = HostPathOf(target) / "link";
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "file.txt");
    EXPECT_EQ(ReadWholeFile(link), "linked to");
}
#endif

// A link entry never leaves a world-writable file: a link on POSIX, a file
// holding the target on Windows (where permission bits do not apply).
TEST(UnzipTool, LinkEntryIsNeverAWritableFile) {
    TExtractFixture fixture;
    EntrySpec link;
    link.name = "link";
    link.data = test::ToBytes("target.txt");
    link.versionMadeBy = 3 << 8 | 30;
    link.externalAttributes = 0120777u << 16;
    ZipBuilder builder;
    builder.AddStored("target.txt", "the target").Add(link);
    fixture.Open(builder);
    const std::u16string target = fixture.Output("out");
    const TRun run = Unzip({u"-x", CommandLinePath(fixture.Output("test.zip")), u"-d", CommandLinePath(target)});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::filesystem::path path = HostPathOf(target) / "link";
#ifdef _WIN32
    EXPECT_EQ(ReadWholeFile(path), "target.txt");
#else
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadWholeFile(path), "the target");
    const auto others = std::filesystem::perms::others_write | std::filesystem::perms::group_write;
    EXPECT_EQ(std::filesystem::status(path).permissions() & others, std::filesystem::perms::none);
#endif
}

// The folder is taken as given (on Linux a backslash is part of a name),
// and every message names paths as the host writes them.
TEST(UnzipTool, FoldersAndMessagesInTheHostsPaths) {
    struct Case {
        const char* what;
        std::string folder;   // below the scratch folder, in host form
        std::string archive;  // likewise
        int status;
        std::string message;  // in the output or error, "{}" the scratch folder
        std::string made;     // the extracted file, or empty
    };
#ifdef _WIN32
    const std::string nested = "a\\b\\hello.txt";
#else
    const std::string nested = "a\\b/hello.txt";  // one folder named "a\b"
#endif
    const Case cases[] = {
        {"a backslash in the folder", "a\\b", "test.zip", 0, "All 1 entries extracted OK", nested},
        {"a folder below a file", "file.txt/sub", "test.zip", 2, "Cannot make the folder {}/file.txt: ", ""},
        {"a missing archive", "out", "missing.zip", 2, "Cannot open file \"{}/missing.zip\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExtractFixture fixture;
        ZipBuilder builder;
        builder.AddStored("hello.txt", "hello");
        fixture.Open(builder);
        WriteWholeFile(fixture.Output("file.txt"), std::string("in the way"));
        const std::filesystem::path scratch = HostPathOf(fixture.Output("")).parent_path();
        const TRun run = Unzip(
            {u"-x", FromUtf8((scratch / c.archive).string()), u"-d", FromUtf8(scratch.string() + "/" + c.folder)});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        std::string message = c.message;
#ifdef _WIN32
        std::replace(message.begin(), message.end(), '/', '\\');
#else
        EXPECT_EQ((run.out + run.err).find("Z:\\"), std::string::npos) << run.out << run.err;
#endif
        if (const size_t at = message.find("{}"); at != std::string::npos)
            message.replace(at, 2, scratch.string());
        EXPECT_NE((run.out + run.err).find(message), std::string::npos) << run.out << run.err;
        if (!c.made.empty()) {
            EXPECT_EQ(ReadWholeFile(scratch / c.made), "hello");
        }
    }
}

TEST(UnzipTool, HelpPrintsTheUsageAndSucceeds) {
    for (const char16_t* option : {u"--help", u"-h"}) {
        const TRun run = Unzip({option});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, unzip::kUsage);
        EXPECT_EQ(run.err, "");
    }
    EXPECT_NE(std::string(unzip::kUsage).find("orvik-unzip --help"), std::string::npos);
}

TEST(UnzipTool, RefusesCommandLinesItCannotTake) {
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
        EXPECT_NE(run.err.find("usage: orvik-unzip"), std::string::npos);
    }
    const TRun missing = Unzip({u"-l", u"no-such-archive.zip"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.starts_with("orvik-unzip: no-such-archive.zip: ")) << missing.err;
}

}  // namespace
}  // namespace orvik::test
