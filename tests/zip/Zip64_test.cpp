// Zip64: the extended-information extra field in both headers, the Zip64
// end record found through its locator (also behind an executable stub), and
// damaged Zip64 records failing as any damaged archive does.
#include "zip/AbZipTyp.h"

#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/crc32.h"
#include "tests/support/extract_fixture.h"
#include "tests/support/load_outcome.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace orvik {
namespace {

using test::Bytes;
using test::EntrySpec;
using test::ZipBuilder;

// In Zip64 archives an all-ones 32-bit size or offset means the real value is in the Zip64 extra
// field.
constexpr uint32_t kAll32 = 0xFFFFFFFF;
// Larger than 2^32, so it cannot be stored in a 32-bit header field.
constexpr uint64_t kBeyond4G = 0x123456789ULL;

// One central header case: the values as stored in its 32- and 16-bit fields, and its extra field
// bytes.
struct HeaderCase {
    const char* what;
    uint32_t uncompressed, compressed, offset;
    uint16_t disk;
    Bytes extra;
    // Expected values; none: the header is refused as damaged.
    std::optional<std::tuple<uint64_t, uint64_t, uint64_t, uint16_t>> expected;
};

// Takes a by value and appends b, so both arguments stay unchanged.
Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Zip64ExtraField, CentralHeaderTakesOnlyTheFieldsStoredAsAllOnes) {
    // A complete extra field of another kind, whose length of 5 covers the five bytes after it;
    // the cases put it in front of the Zip64 block or in its place.
    const Bytes timestamp = {0x55, 0x54, 5, 0, 3, 1, 2, 3, 4};
    const HeaderCase cases[] = {
        {"uncompressed size only (zip -fz)",
         kAll32,
         6,
         0,
         0,
         test::Zip64ExtraField({kBeyond4G}),
         {{kBeyond4G, 6, 0, 0}}},
        {"every field, in order", kAll32, kAll32, kAll32, 0xFFFF, test::Zip64ExtraField({1, 2, 3}, 4), {{1, 2, 3, 4}}},
        {"offset only", 10, 20, kAll32, 0, test::Zip64ExtraField({kBeyond4G}), {{10, 20, kBeyond4G, 0}}},
        {"behind another extra field", kAll32, 5, 7, 0, Joined(timestamp, test::Zip64ExtraField({9})), {{9, 5, 7, 0}}},
        {"no Zip64 block: the values as stored", kAll32, kAll32, 3, 0, timestamp, {{kAll32, kAll32, 3, 0}}},
        {"nothing stored as all ones: the block is ignored",
         1,
         2,
         3,
         0,
         test::Zip64ExtraField({7, 8, 9}),
         {{1, 2, 3, 0}}},
        {"padding that is no sub-field", kAll32, 2, 3, 0, Joined(test::Zip64ExtraField({5}), {0, 0}), {{5, 2, 3, 0}}},
        {"block too short for the fields", kAll32, kAll32, 3, 0, test::Zip64ExtraField({5}), std::nullopt},
        {"disk number missing", 1, 2, 3, 0xFFFF, test::Zip64ExtraField({}), std::nullopt},
        {"size beyond any file system", kAll32, 2, 3, 0, test::Zip64ExtraField({~0ULL}), std::nullopt},
        {"disk number beyond 16 bits", 1, 2, 3, 0xFFFF, test::Zip64ExtraField({}, 0x10000), std::nullopt},
    };
    // Each case builds a central header from its fields, reads it back, and checks either the four
    // resulting values or that it is refused.
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::CentralHeaderFields fields;
        fields.uncompressedSize = c.uncompressed;
        fields.compressedSize = c.compressed;
        fields.localHeaderOffset = c.offset;
        fields.diskNumberStart = c.disk;
        fields.name = "n";
        fields.extra = c.extra;
        TMemoryStream stream;
        // The header bytes go straight into the stream's buffer, and reading starts at position 0.
        test::AppendCentralHeader(stream.Data(), fields);
        TAbZipDirectoryFileHeader header;
        if (!c.expected) {
            // Refused headers must throw EAbZipInvalid.
            EXPECT_THROW(header.ReadFromStream(stream), EAbZipInvalid);
            continue;
        }
        header.ReadFromStream(stream);
        EXPECT_EQ(std::make_tuple(header.UncompressedSize, header.CompressedSize, header.RelativeOffset,
                                  header.DiskNumberStart),
                  *c.expected);
        // The extra field is kept byte for byte, including fields other than Zip64 and trailing
        // padding.
        EXPECT_EQ(c.extra, header.ExtraField.Buffer());
    }
}

TEST(Zip64ExtraField, LocalHeaderTakesBothSizes) {
    test::LocalHeaderFields fields;
    // Both sizes are stored as all-ones, so the block's two values go in order to the uncompressed
    // and then the compressed size.
    fields.uncompressedSize = fields.compressedSize = kAll32;
    fields.name = "n";
    fields.extra = test::Zip64ExtraField({kBeyond4G, 77});
    TMemoryStream stream;
    test::AppendLocalHeader(stream.Data(), fields);
    TAbZipLocalFileHeader header;
    header.ReadFromStream(stream);
    EXPECT_EQ(kBeyond4G, header.UncompressedSize);
    EXPECT_EQ(77u, header.CompressedSize);
}

// EXPECT rather than ASSERT, so a failed decode still returns what was written, for the caller's
// comparison.
std::string Decoded(TAbZipArchive& archive, int index) {
    TMemoryStream output;
    EXPECT_TRUE(DecodeEntry(archive, archive.ZipItemAt(index), &output));
    return std::string(output.Data().begin(), output.Data().end());
}

class Zip64Load : public ::testing::Test {
protected:
    // Loads from the member stream, which outlives every archive the test makes; the bytes replace
    // any earlier ones and the position is reset to 0 first.
    std::unique_ptr<TAbZipArchive> Load(const Bytes& bytes) {
        memory.Data() = bytes;
        memory.SetPosition(0);
        auto archive = std::make_unique<TAbZipArchive>(&memory, u"memory.zip");
        archive->Load();
        return archive;
    }
    test::TLoadOutcome OutcomeOfLoad(const Bytes& bytes) {
        return test::OutcomeOf([&] { Load(bytes); });
    }
    // Two entries, the second with Zip64 headers, behind the prefix.
    static ZipBuilder TwoEntries(Bytes prefix = {}) {
        ZipBuilder builder(std::move(prefix));
        EntrySpec zip64;
        zip64.name = "setup.ini";
        zip64.data = test::ToBytes("[setup]\nfiles=1\n");
        // Version 45 is the version needed to extract Zip64 entries.
        zip64.versionNeeded = 45;
        zip64.zip64 = true;
        builder.AddStored("FILE_1.PKG", "classic entry");
        builder.Add(zip64);
        return builder;
    }

    TMemoryStream memory;
};

TEST_F(Zip64Load, EndRecordThroughTheLocatorGivesEveryEntry) {
    // BuildZip64 adds the Zip64 end record and its locator in front of the classic end record.
    auto archive = Load(TwoEntries().BuildZip64());
    ASSERT_EQ(2, archive->ItemCount());
    EXPECT_EQ(2u, archive->Footer.TotalEntries);
    EXPECT_EQ(u"setup.ini", archive->ZipItemAt(1)->GetStoredName());
    EXPECT_EQ(16, archive->ZipItemAt(1)->GetUnpackedSize());
    EXPECT_EQ("classic entry", Decoded(*archive, 0));
    EXPECT_EQ("[setup]\nfiles=1\n", Decoded(*archive, 1));
}

// The end record's own values are used where it holds real ones too: the
// Zip64 record is the one a Zip64 writer keeps right.
TEST_F(Zip64Load, Zip64RecordOverridesTheEndRecord) {
    const ZipBuilder builder = TwoEntries();
    test::EndRecordFields end = builder.EndRecord();
    // The classic record claims 7 entries at offset 3; loading must ignore both and take the Zip64
    // record's values.
    end.totalEntries = end.entriesOnDisk = 7;
    end.directoryOffset = 3;
    auto archive = Load(builder.BuildZip64(builder.Zip64End(), end));
    EXPECT_EQ(2, archive->ItemCount());
    EXPECT_EQ(builder.Zip64End().directoryOffset, archive->Footer.DirectoryOffset);
}

// Without a locator the end record stands alone, as in any classic
// archive: its all-ones fields are taken as they are.
TEST_F(Zip64Load, AllOnesWithoutLocatorIsAClassicEndRecord) {
    const ZipBuilder builder = TwoEntries();
    test::EndRecordFields end = builder.EndRecord();
    end.entriesOnDisk = end.totalEntries = 0xFFFF;
    // Without a locator, 0xFFFF is read as a plain count: the footer reports it while the
    // directory still yields two items.
    auto archive = Load(builder.Build(end));
    EXPECT_EQ(2, archive->ItemCount());
    EXPECT_EQ(0xFFFFu, archive->Footer.TotalEntries);
    // An all-ones directory offset without a locator points past the file, so the archive is
    // refused.
    end.directoryOffset = kAll32;
    EXPECT_EQ(test::NotAZipFile(), OutcomeOfLoad(builder.Build(end)));
}

TEST_F(Zip64Load, BehindAnExecutableStub) {
    Bytes stub = test::ToBytes("MZ");
    // A 4096-byte stub starting with "MZ" in front of the archive; every offset in the archive
    // counts from after it.
    stub.resize(4096, 0x90);
    auto archive = Load(TwoEntries(stub).BuildZip64());
    EXPECT_TRUE(archive->IsExecutable);
    EXPECT_EQ(4096, archive->StubSize);
    EXPECT_EQ("[setup]\nfiles=1\n", Decoded(*archive, 1));
}

TEST_F(Zip64Load, DamagedZip64RecordsAreNotAZipFile) {
    const ZipBuilder builder = TwoEntries();
    const test::Zip64EndFields sound = builder.Zip64End();
    // Each damage changes one thing in a sound Zip64 record; every one must give NotAZipFile.
    const std::pair<const char*, std::function<void(test::Zip64EndFields&)>> damages[] = {
        {"record signature", [](auto& z) { z.signature = 0x06054B50; }},
        {"record size too small", [](auto& z) { z.recordSize = 20; }},
        {"record offset behind the record", [&](auto& z) { z.recordOffset = sound.directoryOffset + 1000; }},
        {"record offset past the file", [](auto& z) { z.recordOffset = ~0ULL; }},
        {"record offset into the directory", [&](auto& z) { z.recordOffset = sound.directoryOffset; }},
        {"record on another disk", [](auto& z) { z.recordDisk = 1; }},
        {"directory offset past the record", [](auto& z) { z.directoryOffset = 1ULL << 40; }},
        {"directory offset beyond any file", [](auto& z) { z.directoryOffset = ~0ULL; }},
        {"entry count beyond any file", [](auto& z) { z.totalEntries = ~0ULL; }},
        {"disk number beyond 16 bits", [](auto& z) { z.diskNumber = z.startDiskNumber = 0x10000; }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Each case starts from an undamaged copy, so only one damage is tested at a time.
        test::Zip64EndFields fields = sound;
        damage(fields);
        // ZipBuilder::Zip64EndRecord supplies the classic end record that sends the reader to the
        // locator.
        EXPECT_EQ(test::NotAZipFile(), OutcomeOfLoad(builder.BuildZip64(fields, ZipBuilder::Zip64EndRecord())));
    }
    // A locator with no room for a record in front of it.
    Bytes tiny;
    // A locator signature at offset 0, filled to 20 bytes, then a classic end record: nothing
    // stands before the locator where a Zip64 record could be.
    test::Append32(tiny, 0x07064B50);
    tiny.resize(20, 0);
    test::AppendEndRecord(tiny, ZipBuilder::Zip64EndRecord());
    EXPECT_EQ(test::NotAZipFile(), OutcomeOfLoad(tiny));
}

// An entry of 4.6 GB, stored, its headers written around a sparse hole that
// stands for its data; the entry behind it starts beyond 4 GiB, and so does
// the central directory.
TEST(Zip64Large, EntryBeyondFourGibibytesAndTheEntryBehindIt) {
#ifdef _WIN32
    GTEST_SKIP() << "the sparse file is made on the Linux side";
#endif
    // 4.6 billion is above 2^32 = 4,294,967,296, so both sizes of the big entry need Zip64.
    constexpr uint64_t kBig = 4'600'000'000;
    test::TScratchFolder scratch;
    const std::u16string name = scratch / "large.zip";
    test::LocalHeaderFields big;
    big.versionNeeded = 45;
    big.compressedSize = big.uncompressedSize = kAll32;
    big.name = "big.bin";
    big.extra = test::Zip64ExtraField({kBig, kBig});
    Bytes head;
    test::AppendLocalHeader(head, big);
    // The small entry starts right after the big entry's header and kBig bytes of data, so its
    // offset is above 4 GiB.
    const uint64_t smallAt = head.size() + kBig;

    test::LocalHeaderFields small;
    small.name = "small.txt";
    small.crc = test::Crc32Of(test::ToBytes("small"));
    small.compressedSize = small.uncompressedSize = 5;
    Bytes tail;
    test::AppendLocalHeader(tail, small);
    tail.insert(tail.end(), {'s', 'm', 'a', 'l', 'l'});
    const uint64_t directoryAt = smallAt + tail.size();
    test::CentralHeaderFields bigCentral;
    bigCentral.versionNeeded = 45;
    bigCentral.compressedSize = bigCentral.uncompressedSize = kAll32;
    bigCentral.name = big.name;
    bigCentral.extra = big.extra;
    test::CentralHeaderFields smallCentral;
    smallCentral.crc = small.crc;
    smallCentral.compressedSize = smallCentral.uncompressedSize = 5;
    // smallAt does not fit 32 bits, so the offset is stored as all-ones and its value goes in the
    // extra field.
    smallCentral.localHeaderOffset = kAll32;
    smallCentral.name = small.name;
    smallCentral.extra = test::Zip64ExtraField({smallAt});
    Bytes directory;
    test::AppendCentralHeader(directory, bigCentral);
    test::AppendCentralHeader(directory, smallCentral);
    test::Zip64EndFields zip64;
    zip64.entriesOnDisk = zip64.totalEntries = 2;
    zip64.directorySize = directory.size();
    zip64.directoryOffset = directoryAt;
    // The Zip64 end record follows the directory directly, and the classic record after it comes
    // from ZipBuilder::Zip64EndRecord.
    zip64.recordOffset = directoryAt + directory.size();
    test::AppendZip64End(directory, zip64);
    test::AppendEndRecord(directory, ZipBuilder::Zip64EndRecord());
    // tail now holds the small entry's header and data, the directory and both end records.
    tail.insert(tail.end(), directory.begin(), directory.end());
    {
        TFileStream out(name, fmCreate);
        out.WriteBuffer(head.data(), static_cast<int32_t>(head.size()));
        // Seeking past the head leaves the big entry's data unwritten; the scope closes the stream
        // before the archive opens the file.
        out.SetPosition(static_cast<int64_t>(smallAt));
        out.WriteBuffer(tail.data(), static_cast<int32_t>(tail.size()));
    }

    TAbZipArchive archive(name, fmOpenRead | fmShareDenyNone);
    archive.Load();
    ASSERT_EQ(2, archive.ItemCount());
    EXPECT_EQ(static_cast<int64_t>(kBig), archive.ZipItemAt(0)->GetUnpackedSize());
    EXPECT_EQ(static_cast<int64_t>(kBig), archive.ZipItemAt(0)->GetPackedSize());
    // The offset comes from the small entry's Zip64 extra field, not from its all-ones 32-bit
    // field.
    EXPECT_EQ(static_cast<int64_t>(smallAt), archive.ZipItemAt(1)->RelativeOffset());
    EXPECT_EQ("small", Decoded(archive, 1));
}

// Archives made by peers at test time (Info-ZIP, Python's zipfile).
bool HavePeers() {
#ifdef _WIN32
    return false;
#else
    // Needs both the zip command and a python3 that can import zipfile; on Windows the peer tests
    // skip.
    return std::system("zip -v >/dev/null 2>&1 && python3 -c 'import zipfile' 2>/dev/null") == 0;
#endif
}

// The installer's path: Python appends an archive whose every size and
// offset goes through Zip64 records (its size limit lowered to 0) to a
// stub, and the archive is read from the file as Setup.exe reads itself.
TEST(Zip64Peers, PythonZip64PayloadBehindAStubExtracts) {
    if (!HavePeers())
        GTEST_SKIP() << "needs Info-ZIP zip and python3";
    test::TExtractFixture fixture;
    const std::string setup = ToHostPath(fixture.Output("Setup.exe"));
    // A ZIP64_LIMIT of 0 makes zipfile write Zip64 records for every size and offset. The stub is
    // "MZ" plus 4094 zero bytes, 4096 in all, and append mode adds the archive after it.
    const std::string script =
        "import zipfile\n"
        "zipfile.ZIP64_LIMIT = 0\n"
        "open('" +
        setup +
        "', 'wb').write(b'MZ' + bytes(4094))\n"
        "with zipfile.ZipFile('" +
        setup +
        "', 'a') as z:\n"
        "    z.writestr('setup.ini', '[setup]\\n', compress_type=zipfile.ZIP_DEFLATED)\n"
        "    z.writestr('FILE_1.PKG', 'payload ' * 1000, compress_type=zipfile.ZIP_DEFLATED)\n";
    // The script is passed in double quotes and uses only single quotes inside, so the shell
    // passes it through whole.
    ASSERT_EQ(0, std::system(("python3 -c \"" + script + "\"").c_str()));
    // unzip tests the archive, so a broken payload fails here rather than inside TAbZipArchive.
    ASSERT_EQ(0, std::system(("unzip -tq '" + setup + "' >/dev/null 2>&1").c_str())) << "the peer's own check";

    TAbZipArchive archive(fixture.Output("Setup.exe"), fmOpenRead | fmShareDenyNone);
    archive.Load();
    ASSERT_EQ(2, archive.ItemCount());
    EXPECT_TRUE(archive.IsExecutable);
    EXPECT_EQ(4096, archive.StubSize);
    // Entry 1 is FILE_1.PKG, written second; its expected content is "payload " repeated 1000
    // times, 8000 bytes.
    ExtractEntryToFile(archive, archive.ZipItemAt(1), fixture.Output("FILE_1.PKG"));
    EXPECT_EQ(fixture.ReadOutput("FILE_1.PKG"), [] {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "payload ";
        return text;
    }());
}

}  // namespace
}  // namespace orvik
