// One entry becomes one file: method dispatch, version and CRC checks, the
// temporary file, time, attributes and modes, and a file already there left
// alone on failure.
#include "archive/AbExcept.h"
#include "platform/FileSystem.h"
#include "tests/support/bit_writer.h"
#include "tests/support/extract_fixture.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#endif

namespace orvik::test {
namespace {

using test::EntrySpec;
using test::ToBytes;
using test::ZipBuilder;

#ifdef _WIN32
// Expected times are divided by this step before they are compared, so on Windows only whole
// seconds count.
constexpr int64_t kTimeReadStep = 10'000'000;  // MinGW's std::filesystem reads whole seconds
#else
constexpr int64_t kTimeReadStep = 1;
#endif
// 10,000,000 ticks per second times the seconds from 1601 to 1970.
constexpr int64_t kUnixEpochTicks = 11'644'473'600LL * 10'000'000;  // 1970-01-01 in ticks since 1601

class ExtractEntry : public ::testing::Test {
protected:
    // Extracts and returns the error text, or "" when it succeeded.
    std::string Extract(TAbZipArchive& archive, int index, const std::string& output = "out.bin") {
        // Only Exception-derived errors are caught; anything else propagates and fails the test.
        try {
            ExtractEntryToFile(archive, fixture.Item(index), fixture.Output(output));
            return "";
        } catch (const Exception& e) {
            return e.what();
        }
    }
    TExtractFixture fixture;
};

TEST_F(ExtractEntry, EveryMethodFamilyReachesItsDecoder) {
    TBitWriter shrunk;
    // Three 9-bit literal codes, which the shrink decoder must turn back into the three
    // characters.
    for (uint32_t code : {'L', 'Z', 'W'})
        shrunk.Bits(code, 9);
    EntrySpec shrunkEntry = WithContent({}, "LZW");
    shrunkEntry.name = "shrunk";
    shrunkEntry.method = 1;
    shrunkEntry.data = ToBytes(shrunk.Bytes());
    ZipBuilder builder;
    builder.AddStored("stored", "plain bytes").Add(DeflatedEntry("deflated", "inflated bytes")).Add(shrunkEntry);
    TAbZipArchive& archive = fixture.Open(builder);
    const char* expected[] = {"plain bytes", "inflated bytes", "LZW"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Extract(archive, i), "");
        EXPECT_EQ(fixture.ReadOutput(), expected[i]);
    }
    // Every extraction above must leave no temporary file behind.
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
}

#ifdef _WIN32
constexpr const char* kTempVariable = "TMP";
#else
constexpr const char* kTempVariable = "TMPDIR";
#endif

// The entry is decoded beside its output, never in the temporary folder (here
// one that cannot be written), and nobody else can read it until it is whole.
TEST_F(ExtractEntry, DecodesBesideTheOutputReadableByTheOwnerOnly) {
    // Points the temporary-folder variable at a folder that does not exist, so extraction can only
    // succeed if it decodes next to the output.
    TScopedEnv unusable(kTempVariable, HostPathOf(fixture.Output("no-such-folder")).string());
    ZipBuilder builder;
    builder.AddStored("secret", std::string(5000, 's'));
    TAbZipArchive& archive = fixture.Open(builder);
    const std::filesystem::path folder = HostPathOf(fixture.Output()).parent_path();
    // Each file in the folder while the entry is decoded, with whether
    // anyone but its owner could open it.
    std::vector<std::pair<std::string, bool>> seen;
    // Called on each step of progress; it lists each regular file in the output folder other than
    // test.zip, together with whether group or others have any permission on it (on Windows,
    // whether it is not hidden).
    archive.OnStepProgress = [&](uint8_t, bool&) {
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            const std::string name = file.path().filename().string();
#ifdef _WIN32
            const bool open = (GetAttributes(FromHostPath(file.path().string())) & faHidden) == 0;
#else
            using P = std::filesystem::perms;
            const bool open = (file.status().permissions() & (P::group_all | P::others_all)) != P::none;
#endif
            if (file.is_regular_file() && name != "test.zip")
                seen.emplace_back(name, open);
        }
    };
    // An older output exists first, so it is seen alongside the temporary file during decoding.
    test::WriteWholeFile(fixture.Output(), ToBytes("old"));
#ifndef _WIN32
    // Umask 022 fixes the expected final mode at rw-r--r--.
    const auto oldMask = ::umask(022);
#endif
    EXPECT_EQ(Extract(archive, 0), "");
    EXPECT_EQ(fixture.ReadOutput(), std::string(5000, 's'));
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
    // Each progress step saw the old file and the one being decoded.
    ASSERT_EQ(seen.size(), 2u * 5);
    for (const auto& [name, open] : seen) {
        // The file being decoded is named Orv…tmp and is closed to everyone but its owner; only
        // out.bin is open.
        EXPECT_TRUE(name == "out.bin" || (name.starts_with("Orv") && name.ends_with(".tmp"))) << name;
        EXPECT_EQ(open, name == "out.bin") << name;
    }
#ifndef _WIN32
    ::umask(oldMask);
    using P = std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(HostPathOf(fixture.Output())).permissions(),
              P::owner_read | P::owner_write | P::group_read | P::others_read);
#else
    EXPECT_EQ(GetAttributes(fixture.Output()) & faHidden, 0u);
#endif
}

TEST_F(ExtractEntry, StoredCopyStopsAtTheEntrySizeAndReportsProgress) {
    ZipBuilder builder;
    builder.AddStored("empty", "").AddStored("big", std::string(5000, 'b')).AddStored("next", "following record");
    TAbZipArchive& archive = fixture.Open(builder);
    std::vector<int> seen;
    archive.OnStepProgress = [&seen](uint8_t percent, bool&) { seen.push_back(percent); };
    EXPECT_EQ(Extract(archive, 0), "");
    EXPECT_EQ(fixture.ReadOutput(), "");
    // An empty entry still reports a single 100.
    EXPECT_EQ(seen, std::vector<int>{100});
    seen.clear();
    EXPECT_EQ(Extract(archive, 1), "");
    EXPECT_EQ(fixture.ReadOutput(), std::string(5000, 'b'));
    // The steps match 1024-byte chunks rounded to the nearest percent: 2048 of 5000 is 40.96,
    // giving 41.
    EXPECT_EQ(seen, (std::vector<int>{20, 41, 61, 82, 100}));
    archive.OnStepProgress = nullptr;
    EXPECT_EQ(Extract(archive, 1), "");
    EXPECT_EQ(fixture.ReadOutput(), std::string(5000, 'b'));
}

TEST_F(ExtractEntry, VersionAndMethodAreCheckedAndLeaveAFileAlreadyThere) {
    ZipBuilder builder;
    // 4.5 (Zip64) is the newest version read; 4.6 brings BZIP2.
    const std::pair<uint16_t, uint16_t> cases[] = {{20, 0}, {0x0315, 0}, {45, 0}, {46, 0}, {20, 12}, {20, 7}};
    for (const auto& [version, method] : cases) {
        EntrySpec entry;
        entry.name = "e";
        entry.data = ToBytes("data");
        entry.versionNeeded = version;
        entry.method = method;
        builder.Add(entry);
    }
    TAbZipArchive& archive = fixture.Open(builder);
    const char* expected[] = {"",
                              "",
                              "",
                              "Cannot extract file - newer version required",
                              "Cannot extract file - unsupported compression method",
                              "Cannot extract file - unsupported compression method"};
    for (int i = 0; i < 6; ++i) {
        test::WriteWholeFile(fixture.Output(), ToBytes("old"));
        EXPECT_EQ(Extract(archive, i), expected[i]) << i;
        // A failed check leaves the earlier "old" file untouched.
        EXPECT_EQ(fixture.ReadOutput(), *expected[i] == '\0' ? "data" : "old") << i;
    }
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
}

TEST_F(ExtractEntry, ExistingOutputIsReplaced) {
    ZipBuilder builder;
    builder.AddStored("a", "new");
    TAbZipArchive& archive = fixture.Open(builder);
    test::WriteWholeFile(fixture.Output(), ToBytes("an older and longer file"));
    EXPECT_EQ(Extract(archive, 0), "");
    EXPECT_EQ(fixture.ReadOutput(), "new");
}

TEST_F(ExtractEntry, CrcMismatchFailsOrGoesToTheFailureEvent) {
    EntrySpec corrupt = DeflatedEntry("corrupt", "expected content");
    // Flipping one bit of the deflated data makes the CRC fail.
    corrupt.data.back() ^= 1;
    ZipBuilder builder;
    builder.Add(corrupt);
    TAbZipArchive& archive = fixture.Open(builder);
    EXPECT_EQ(Extract(archive, 0), "Failed CRC Check");
    // With no earlier file, a CRC failure leaves no output; with one, the good copy survives.
    EXPECT_FALSE(FileExists(fixture.Output()));
    test::WriteWholeFile(fixture.Output(), ToBytes("a good older copy"));
    EXPECT_EQ(Extract(archive, 0), "Failed CRC Check");
    EXPECT_EQ(fixture.ReadOutput(), "a good older copy");

    int reported = 0;
    // With a failure handler installed, the CRC failure goes to it as an archive error with number
    // 23 and Extract does not throw.
    archive.OnItemFailure = [&](TAbArchive&, TAbArchiveItem* item, TAbItemOperation operation, TAbFailureKind kind,
                                int32_t number) {
        ++reported;
        EXPECT_EQ(item, fixture.Item(0));
        EXPECT_EQ(operation, TAbItemOperation::ioExtract);
        EXPECT_EQ(kind, TAbFailureKind::fkArchiveError);
        EXPECT_EQ(number, 23);
    };
    // Reported, and the damaged data never takes the output name.
    EXPECT_EQ(Extract(archive, 0), "");
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(fixture.ReadOutput(), "a good older copy");
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
}

TEST_F(ExtractEntry, DecodingStopsAtTheDeclaredSize) {
    TBitWriter shrunk;
    for (int i = 0; i < 3000; ++i)
        shrunk.Bits('s', 9);
    EntrySpec shrunkEntry = WithContent({}, std::string(3000, 's'));
    shrunkEntry.name = "shrunk";
    shrunkEntry.method = 1;
    shrunkEntry.data = ToBytes(shrunk.Bytes());
    struct Case {
        const char* what;
        EntrySpec entry;
    };
    Case cases[] = {{"deflated", DeflatedEntry("deflated", std::string(70000, 'd'))}, {"shrunk", shrunkEntry}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The declared size of 100 is far below what the data decodes to.
        c.entry.uncompressedSize = 100;
        ZipBuilder builder;
        builder.Add(c.entry);
        TAbZipArchive& archive = fixture.Open(builder);
        TMemoryStream output;
        try {
            DecodeEntry(archive, fixture.Item(0), &output);
            ADD_FAILURE() << "decoded past the declared size";
        } catch (const EAbZipSizeExceeded& e) {
            EXPECT_EQ(e.Message(), u"Cannot extract file - data longer than the entry's size");
        }
        // Decoding stops once 100 bytes are out, rather than after the whole stream.
        EXPECT_LE(output.Size(), 100);
        test::WriteWholeFile(fixture.Output(), ToBytes("kept"));
        EXPECT_EQ(Extract(archive, 0), "Cannot extract file - data longer than the entry's size");
        EXPECT_EQ(fixture.ReadOutput(), "kept");
        EXPECT_EQ(fixture.TemporaryFileCount(), 0);
    }
}

TEST_F(ExtractEntry, FailedWritesNameThePlaceAndTheReason) {
    ZipBuilder builder;
    builder.AddStored("big", std::string(70000, 'b'));
    TAbZipArchive& archive = fixture.Open(builder);
    // A folder that does not exist: the output cannot be written.
    const std::u16string missing = fixture.Output("missing/out.bin");
    const std::string error = Extract(archive, 0, "missing/out.bin");
    // The reason is the OS's own ("...cannot find the path...", "Directory name invalid").
    EXPECT_TRUE(error.starts_with("Cannot write " + ToHostPath(missing) + ": ")) << error;
    // Some reason text must follow the colon.
    EXPECT_GT(error.size(), ("Cannot write " + ToHostPath(missing) + ": ").size()) << error;
#ifndef _WIN32
    // The file size limit fails the writes as a full disk would.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 4096 bytes is below the 70000-byte entry, so the write fails partway through.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const std::string full = Extract(archive, 0);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full, "Cannot write " + ToHostPath(fixture.Output()) + ": There is not enough space on the disk");
    EXPECT_FALSE(FileExists(fixture.Output()));
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
#endif
}

TEST_F(ExtractEntry, UnixMadeEntriesKeepTheirPermissionBitsSafely) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows files have no permission bits";
#else
    struct Case {
        const char* what;
        uint16_t madeBy;
        uint32_t mode;
        std::filesystem::perms expected;
    };
    using P = std::filesystem::perms;
    // Default mode under umask 022, used when no mode bits apply.
    const P rw = P::owner_read | P::owner_write | P::group_read | P::others_read;
    // Set-user-ID is dropped, owner read is added to write-only 0200, and a DOS host or a zero
    // mode falls back to the default.
    const Case cases[] = {
        {"executable", 0x031E, 0100755, P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec},
        {"set-user-ID dropped", 0x031E, 0104755,
         P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec},
        {"owner can always read", 0x031E, 0100200, P::owner_read | P::owner_write},
        {"made on DOS: no mode bits", 0x0014, 0100700, rw},
        {"no mode bits stored", 0x031E, 0, rw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntrySpec entry;
        entry.name = "tool";
        entry.data = ToBytes("#!/bin/sh\n");
        entry.versionMadeBy = c.madeBy;
        // The Unix mode goes in the high 16 bits of the external attributes.
        entry.externalAttributes = c.mode << 16 | faArchive;
        ZipBuilder builder;
        builder.Add(entry);
        TAbZipArchive& archive = fixture.Open(builder);
        // Each case starts with no output file.
        DeleteFileAt(fixture.Output());
        const auto oldMask = ::umask(022);
        EXPECT_EQ(Extract(archive, 0), "");
        ::umask(oldMask);
        EXPECT_EQ(std::filesystem::status(ToHostPath(fixture.Output())).permissions(), c.expected);
    }
#endif
}

TEST_F(ExtractEntry, DataDescriptorEntryIsCheckedAgainstTheCentralCrc) {
    EntrySpec entry = DeflatedEntry("described", "content with descriptor");
    // Flag 0x0008 means a data descriptor follows the data; the CRC it is checked against comes
    // from the central header.
    entry.flags = 0x0008;
    entry.time = 0x7BCD;
    ZipBuilder builder;
    builder.Add(entry);
    TAbZipArchive& archive = fixture.Open(builder);
    EXPECT_EQ(Extract(archive, 0), "");
    EXPECT_EQ(fixture.ReadOutput(), "content with descriptor");
}

TEST_F(ExtractEntry, OutputGetsTheEntryTimeThenItsAttributes) {
    EntrySpec entry;
    entry.name = "readonly.txt";
    entry.data = ToBytes("fixed");
    // DOS date: years since 1980 from bit 9, month from bit 5, day in the low bits.
    entry.date = (2019 - 1980) << 9 | 7 << 5 | 14;  // 2019-07-14
    // DOS time stores seconds halved, so 21 means 42 seconds.
    entry.time = 13 << 11 | 37 << 5 | 21;           // 13:37:42
    entry.externalAttributes = faReadOnly | faArchive;
    ZipBuilder builder;
    builder.Add(entry);
    TAbZipArchive& archive = fixture.Open(builder);
    EXPECT_EQ(Extract(archive, 0), "");
    // The write time is set before the read-only attribute is applied, so the stamp survives.
    EXPECT_EQ(GetLastWriteDosTime(fixture.Output()), static_cast<uint32_t>(entry.date) << 16 | entry.time);
    EXPECT_TRUE(GetAttributes(fixture.Output()) & faReadOnly);
    // Read-only is cleared again so the file can be replaced or deleted later.
    SetAttributes(fixture.Output(), faNormal);
}

// Little-endian bytes of the value's low `count` bytes.
Bytes LittleEndian(uint64_t value, int count) {
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The file's last-write time in 100-nanosecond ticks since 1601 (UTC).
int64_t FileTimeOf(const std::u16string& path) {
    using namespace std::chrono;
    const auto written = file_clock::to_sys(std::filesystem::last_write_time(HostPathOf(path)));
    // Nanoseconds since 1970 divided by 100 give ticks, and the 1601 offset is added.
    return duration_cast<nanoseconds>(written.time_since_epoch()).count() / 100 + kUnixEpochTicks;
}

// The extended timestamp's and the NTFS field's times are exact (the DOS
// date-time has two-second steps); without them, or when they hold no
// modification time, the DOS date-time stands.
TEST_F(ExtractEntry, ExtraFieldTimesAreExactWhereGiven) {
    const uint32_t unixTime = 1614834367;  // 2021-03-04 05:06:07 UTC, an odd second
    // Whole-second value from the extended timestamp, converted to ticks since 1601.
    const int64_t exact = unixTime * 10'000'000LL + kUnixEpochTicks;
    // 1234567 ticks is a sub-second part that only the NTFS field can carry.
    const int64_t fine = exact + 1234567;
    const Bytes stamp = Joined({{0x55, 0x54, 5, 0, 0x01}, LittleEndian(unixTime, 4)});
    const Bytes ntfs = Joined({{0x0a, 0, 32, 0, 0, 0, 0, 0, 1, 0, 24, 0}, LittleEndian(fine, 8), LittleEndian(0, 16)});
    struct Case {
        const char* what;
        Bytes extra;
        std::optional<int64_t> expected;  // none: the DOS date-time
    };
    const Case cases[] = {
        {"extended timestamp", stamp, exact},
        {"NTFS times", ntfs, fine},
        {"both: the extended timestamp first", Joined({ntfs, stamp}), exact},
        {"after another field", Joined({{0x34, 0x12, 2, 0, 9, 9}, ntfs}), fine},
        {"timestamp without a modification time", {0x55, 0x54, 1, 0, 0x02}, std::nullopt},
        {"NTFS field cut short", {0x0a, 0, 8, 0, 0, 0, 0, 0, 1, 0, 24, 0}, std::nullopt},
        {"no extra field", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntrySpec entry;
        entry.name = "timed.txt";
        entry.data = ToBytes("tick");
        entry.date = (2019 - 1980) << 9 | 7 << 5 | 14;
        entry.time = 13 << 11 | 37 << 5 | 21;
        entry.centralExtra = c.extra;
        ZipBuilder builder;
        builder.Add(entry);
        TAbZipArchive& archive = fixture.Open(builder);
        EXPECT_EQ(Extract(archive, 0), "");
        if (c.expected)
            EXPECT_EQ(FileTimeOf(fixture.Output()) / kTimeReadStep, *c.expected / kTimeReadStep);
        else
            EXPECT_EQ(GetLastWriteDosTime(fixture.Output()), static_cast<uint32_t>(entry.date) << 16 | entry.time);
    }
}

TEST_F(ExtractEntry, FolderEntryDecodesNothing) {
    EntrySpec folder;
    folder.name = "docs/";
    folder.externalAttributes = faDirectory;
    ZipBuilder builder;
    builder.Add(folder);
    TAbZipArchive& archive = fixture.Open(builder);
    ASSERT_TRUE(fixture.Item(0)->IsFolder);
    EXPECT_EQ(Extract(archive, 0, "docs"), "");
    // A folder entry produces no output file and no temporary file.
    EXPECT_FALSE(FileExists(fixture.Output("docs")));
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
}

TEST_F(ExtractEntry, AbortFromProgressLeavesTheArchiveUnusable) {
    ZipBuilder builder;
    builder.AddStored("big", std::string(4096, 'x'));
    TAbZipArchive& archive = fixture.Open(builder);
    std::vector<int> seen;
    archive.OnStepProgress = [&seen](uint8_t percent, bool& abort) {
        seen.push_back(percent);
        // Abort turns true at 50, so the steps seen are 25 and 50, then a final 100.
        abort = percent >= 50;
    };
    EXPECT_EQ(Extract(archive, 0), "Process aborted by user");
    EXPECT_EQ(seen, (std::vector<int>{25, 50, 100}));
    // Aborting from step progress leaves the archive unusable and removes the partial output.
    EXPECT_EQ(archive.State, TAbArchiveState::stUnusable);
    EXPECT_FALSE(FileExists(fixture.Output()));
    EXPECT_EQ(fixture.TemporaryFileCount(), 0);
}

TEST_F(ExtractEntry, AbortDuringInflateEndsAsACrcFailure) {
    ZipBuilder builder;
    builder.Add(DeflatedEntry("deflated", "some text"));
    TAbZipArchive& archive = fixture.Open(builder);
    // An abort from item progress during inflate surfaces as a CRC failure, and the archive stays
    // ready.
    archive.OnItemProgress = [](TAbArchive&, TAbArchiveItem*, uint8_t, bool& abort) { abort = true; };
    EXPECT_EQ(Extract(archive, 0), "Failed CRC Check");
    EXPECT_EQ(archive.State, TAbArchiveState::stReady);
}

}  // namespace
}  // namespace orvik::test
