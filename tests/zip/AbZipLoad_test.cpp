/*
 * Loads built ZIP images through a TAbZipArchive and checks what loading yields: items and their
 * header fields, stub detection, name decoding, folder flags, progress percentages, abort
 * handling, extraction routing and the errors raised by damaged input. ZipBuilder produces the
 * bytes and keeps the central headers and end record it wrote, so expectations come from the same
 * records that were written. The ZipLoad fixture loads either from a file in a scratch folder or
 * from one shared TMemoryStream, and collects every OnOverallProgress percent into one vector.
 * Because that vector is never reset between loads, tests clear it themselves. The Prompts fixture
 * swaps in a message-box handler that records each box and returns a chosen answer, then restores
 * the previous handler.
 */
#include "zip/AbZipTyp.h"

#include "archive/AbConst.h"
#include "archive/DiskPrompts.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "tests/support/load_outcome.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace orvik {
namespace {

using test::Bytes;
using test::EntrySpec;
using test::ZipBuilder;

// Default entry: four bytes of "data" and a version-made-by of 20, whose high byte 0 marks an
// MS-DOS host; everything else keeps the EntrySpec defaults.
EntrySpec Entry(const std::string& name, const std::string& data = "data", uint16_t versionMadeBy = 20) {
    EntrySpec entry;
    entry.name = name;
    entry.data = test::ToBytes(data);
    entry.versionMadeBy = versionMadeBy;
    return entry;
}

// Both load helpers append to the same progress vector, so a test that loads twice sees the
// percents of both loads unless it clears the vector first.
class ZipLoad : public ::testing::Test {
protected:
    // Loads bytes written to a file through the file-name constructor.
    std::unique_ptr<TAbZipArchive> LoadFile(const Bytes& bytes, const std::u16string& name = u"a.zip") {
        // The file-name constructor needs a full path and an existing file, so the bytes are
        // written under the scratch folder first.
        test::WriteWholeFile(scratch / name, bytes);
        // An archive built from a file name owns its stream (StreamOwned is true); one built on
        // the shared memory stream does not.
        auto archive = std::make_unique<TAbZipArchive>(scratch / name, fmOpenRead | fmShareDenyNone);
        // The abort flag is left alone, so loading always runs to the end.
        archive->OnOverallProgress = [this](TAbArchive&, uint8_t percent, bool&) { progress.push_back(percent); };
        archive->Load();
        return archive;
    }
    // Loads bytes from memory; the error of the load, if any, is rethrown.
    std::unique_ptr<TAbZipArchive> LoadMemory(const Bytes& bytes) {
        // The one memory stream is reused for every load, so its contents are replaced and its
        // position rewound before each load starts.
        memory.Data() = bytes;
        memory.SetPosition(0);
        auto archive = std::make_unique<TAbZipArchive>(&memory, u"memory.zip");
        archive->OnOverallProgress = [this](TAbArchive&, uint8_t percent, bool&) { progress.push_back(percent); };
        archive->Load();
        return archive;
    }
    test::TLoadOutcome OutcomeOfLoad(const Bytes& bytes) {
        // Any exception from the load is turned into a comparable outcome value; the archive
        // itself is thrown away.
        return test::OutcomeOf([&] { LoadMemory(bytes); });
    }

    test::TScratchFolder scratch;
    TMemoryStream memory;
    std::vector<int> progress;
};

TEST_F(ZipLoad, InstallerFileWithAppendedArchive) {
    // Executable stub: "MZ" padded to 4096 bytes, which the builder places in front of the
    // archive; StubSize must come out as exactly this length.
    const Bytes stub = [] {
        Bytes bytes = test::ToBytes("MZ");
        bytes.resize(4096, 0x90);
        return bytes;
    }();
    ZipBuilder builder(stub);
    for (const char* name : {"setup.ini", "FILE_1.PKG", "FILE_2.PKG", "FILE_3.PKG"}) {
        EntrySpec entry = Entry(name, std::string("deflated ") + name);
        entry.method = 8;
        entry.time = 0x7A21;
        entry.date = 0x5A8F;
        entry.externalAttributes = 0x20;
        // The declared uncompressed size is 1000, not the length of the stored text, and loading
        // reports it unchanged.
        entry.uncompressedSize = 1000;
        builder.Add(entry);
    }
    const Bytes file = builder.Build();
    auto archive = LoadFile(file, u"Setup.exe");

    ASSERT_EQ(4, archive->ItemCount());
    // Four announced entries give 100 / 4 = 25 per entry: 25, 50, 75, 100, then one more 100 when
    // the load completes.
    EXPECT_EQ((std::vector<int>{25, 50, 75, 100, 100}), progress);
    EXPECT_TRUE(archive->IsExecutable);
    EXPECT_EQ(4096, archive->StubSize);
    EXPECT_FALSE(archive->MultiVolume);
    EXPECT_EQ(0, archive->CurrentDisk);
    EXPECT_EQ(TAbArchiveState::stReady, archive->State);
    EXPECT_TRUE(archive->StreamOwned);
    // After the loop, item i is expected to match central header i, so items stay in directory
    // order.
    EXPECT_TRUE(archive->CapabilityFlag());
    const char16_t* names[] = {u"setup.ini", u"FILE_1.PKG", u"FILE_2.PKG", u"FILE_3.PKG"};
    for (int i = 0; i < 4; ++i) {
        TAbZipItem* item = archive->ZipItemAt(i);
        const auto& expected = builder.CentralHeaders()[i];
        EXPECT_EQ(names[i], item->GetStoredName());
        EXPECT_EQ(8, item->CompressionMethod());
        EXPECT_EQ(expected.compressedSize, item->GetPackedSize());
        EXPECT_EQ(1000, item->GetUnpackedSize());
        EXPECT_EQ(expected.crc, item->GetCrc());
        EXPECT_EQ(expected.localHeaderOffset, item->RelativeOffset());
        EXPECT_EQ(0x7A21, item->GetDosTime());
        EXPECT_EQ(0x5A8F, item->GetDosDate());
        EXPECT_EQ(0x20u, item->GetHostAttributes());
        EXPECT_EQ(20, item->VersionMadeBy());
        EXPECT_FALSE(item->IsFolder);
        EXPECT_EQ(TAbItemChange::icUnchanged, item->PendingChange);
        EXPECT_EQ(i, archive->Items.IndexOfName(names[i]));
    }
    // The lower-case name still finds index 3, so name lookup ignores case.
    EXPECT_EQ(3, archive->Items.IndexOfName(u"file_3.pkg"));

    // Every entry's local header can be read at its offset, leaving the
    // stream at the entry's data; the whole file stays reachable.
    TStream& stream = *archive->DataStream;
    // The data stream is a span stream in pass-through mode, so offsets are file offsets that
    // include the 4096-byte stub.
    auto* span = dynamic_cast<TAbSpanStream*>(&stream);
    ASSERT_NE(nullptr, span);
    EXPECT_TRUE(span->PassThrough());
    TAbZipLocalFileHeader local;
    stream.Seek(archive->ZipItemAt(2)->RelativeOffset(), TSeekOrigin::soBeginning);
    local.ReadFromStream(stream);
    EXPECT_EQ("FILE_2.PKG", local.FileName);
    // A local header is 30 fixed bytes, then the name ("FILE_2.PKG", 10 bytes) and an empty extra
    // field, so the stream stops at offset + 40, the first data byte.
    EXPECT_EQ(static_cast<int64_t>(archive->ZipItemAt(2)->RelativeOffset() + 30 + 10), stream.Position());
    // Seeking past the end lands on the file size; the read there yields nothing, and a negative
    // seek lands on 0.
    EXPECT_EQ(static_cast<int64_t>(file.size()), stream.Seek(1000000, TSeekOrigin::soBeginning));
    uint8_t byte;
    EXPECT_EQ(0, stream.Read(&byte, 1));
    EXPECT_EQ(0, stream.Seek(-5, TSeekOrigin::soBeginning));
}

TEST_F(ZipLoad, EmptyFileIsAnEmptyArchive) {
    // A zero-byte file loads as an empty archive and reports no progress at all.
    auto archive = LoadFile({});
    EXPECT_EQ(0, archive->ItemCount());
    EXPECT_TRUE(progress.empty());
    // An archive with only an end record reports one final 100.
    auto onlyEnd = LoadFile(ZipBuilder().Build(), u"end-only.zip");
    EXPECT_EQ(0, onlyEnd->ItemCount());
    EXPECT_EQ(std::vector<int>{100}, progress);
}

TEST_F(ZipLoad, NamesFolderFlagsAndLocalPaths) {
    ZipBuilder builder;
    // Same OEM byte under two hosts: the DOS-made entry is decoded with the OEM code page, the
    // Unix-made one with the ANSI code page.
    builder.Add(
        Entry("\x81"
              "ber.txt",
              "x", 0x0014));  // MS-DOS host
    builder.Add(
        Entry("\x81"
              "ber.txt",
              "x", 0x0314));  // Unix host
    EntrySpec utf8 = Entry("\xC3\xBC.txt", "x", 0x0014);
    // Flag bit 0x0800 makes the name UTF-8 even though the host byte says MS-DOS; the raw bytes
    // remain available through RawFileName.
    utf8.flags = 0x0800;  // UTF-8, whatever the host
    builder.Add(utf8);
    builder.Add(Entry("dir/", ""));
    EntrySpec attributeFolder = Entry("plain", "");
    attributeFolder.externalAttributes = 0x10;
    builder.Add(attributeFolder);
    builder.Add(Entry("a/b.txt"));
    builder.Add(Entry("win\\", ""));
    auto archive = LoadMemory(builder.Build());
    ASSERT_EQ(7, archive->ItemCount());
    EXPECT_EQ(OemToUnicode("\x81"
                           "ber.txt"),
              archive->ZipItemAt(0)->GetStoredName());
    // Only under code page 437 is the decoded character known in advance; elsewhere just the
    // OemToUnicode match is checked.
    if (OemCodePage() == 437) {
        EXPECT_EQ(u"\u00fcber.txt", archive->ZipItemAt(0)->GetStoredName());
    }
    EXPECT_EQ(AnsiToUnicode("\x81"
                            "ber.txt"),
              archive->ZipItemAt(1)->GetStoredName());
    EXPECT_EQ(u"\u00fc.txt", archive->ZipItemAt(2)->GetStoredName());
    EXPECT_EQ("\xC3\xBC.txt", archive->ZipItemAt(2)->RawFileName());
    // Folders are recognised by a trailing "/", by attribute 0x10, or by a trailing backslash;
    // "a/b.txt" is an ordinary file.
    const bool folders[] = {false, false, false, true, true, false, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(folders[i], archive->ZipItemAt(i)->IsFolder) << i;
    EXPECT_EQ(u"a/b.txt", archive->ZipItemAt(5)->GetStoredName());
    // The stored name keeps its forward slash, while LocalPath uses backslashes.
    EXPECT_EQ(u"a\\b.txt", archive->ZipItemAt(5)->LocalPath);
}

TEST_F(ZipLoad, ProgressFollowsTheAnnouncedCount) {
    ZipBuilder three;
    three.Add(Entry("a")).Add(Entry("b")).Add(Entry("c"));
    auto end = three.EndRecord();
    // Percent per entry is 100 divided by the announced count: 10 announced and 3 real entries
    // give 10, 20, 30, then the closing 100.
    end.totalEntries = 10;
    EXPECT_EQ(3, LoadMemory(three.Build(end))->ItemCount());
    EXPECT_EQ((std::vector<int>{10, 20, 30, 100}), progress);

    ZipBuilder five;
    for (const char* name : {"a", "b", "c", "d", "e"})
        five.Add(Entry(name));
    end = five.EndRecord();
    end.totalEntries = 2;
    progress.clear();
    EXPECT_EQ(5, LoadMemory(five.Build(end))->ItemCount());
    // Two announced entries give 50 per entry, so with five real entries the value runs to 250
    // with no clamping, and a closing 100 follows.
    EXPECT_EQ((std::vector<int>{50, 100, 150, 200, 250, 100}), progress);

    // No announced entries in front of a real directory: 100 for each.
    end.totalEntries = 0;
    end.entriesOnDisk = 0;
    progress.clear();
    EXPECT_EQ(5, LoadMemory(five.Build(end))->ItemCount());
    EXPECT_EQ((std::vector<int>{100, 100, 100, 100, 100, 100}), progress);
}

TEST_F(ZipLoad, AbortWhileLoadingMakesTheArchiveUnusable) {
    ZipBuilder builder;
    builder.Add(Entry("a")).Add(Entry("b"));
    memory.Data() = builder.Build();
    TAbZipArchive archive(&memory, u"memory.zip");
    // Abort is requested on the very first progress report.
    archive.OnOverallProgress = [](TAbArchive&, uint8_t, bool& abort) { abort = true; };
    EXPECT_THROW(archive.Load(), EAbUserAbort);
    EXPECT_EQ(TAbArchiveState::stUnusable, archive.State);
    // One item is present after the abort, so the first entry was added before its progress report
    // stopped the load.
    EXPECT_EQ(1, archive.ItemCount());
    // Once the archive is unusable, both a second load and extraction are refused with
    // EAbNoArchive.
    EXPECT_THROW(archive.Load(), EAbNoArchive);
    EXPECT_THROW(archive.UnpackMatching(u"*.*"), EAbNoArchive);
}

TEST_F(ZipLoad, WithoutHelpersEntriesGoToFilesAndStreams) {
    ZipBuilder builder;
    builder.Add(Entry("one.txt", "first")).Add(Entry("two.txt", "second"));
    auto archive = LoadMemory(builder.Build());
    // Names are extracted under the root folder; UnpackItemAt instead writes to the explicit path
    // it is given.
    archive->SetRootFolder(scratch.Path());
    archive->UnpackMatching(u"*.*");
    EXPECT_EQ("first", scratch.Read(u"one.txt"));
    EXPECT_EQ("second", scratch.Read(u"two.txt"));
    archive->UnpackItemAt(1, scratch / u"x");
    EXPECT_EQ("second", scratch.Read(u"x"));
    TMemoryStream decoded;
    archive->UnpackItemToStreamAt(0, &decoded);
    EXPECT_EQ("first", std::string(decoded.Data().begin(), decoded.Data().end()));
    EXPECT_NO_THROW(archive->VerifyItemAt(1));
}

TEST_F(ZipLoad, ExtractionGoesToTheInstalledHelper) {
    ZipBuilder builder;
    builder.Add(Entry("one.txt")).Add(Entry("two.txt"));
    auto archive = LoadMemory(builder.Build());
    archive->SetRootFolder(scratch.Path());
    std::vector<std::pair<std::u16string, std::u16string>> calls;
    // Once a helper is installed, each matching item is handed to it together with the full target
    // path built from the root folder.
    archive->ExtractHelper = [&](TAbZipArchive& sender, TAbZipItem* item, const std::u16string& name) {
        EXPECT_EQ(archive.get(), &sender);
        calls.emplace_back(item->GetStoredName(), name);
    };
    archive->UnpackMatching(u"*.*");
    EXPECT_EQ((std::vector<std::pair<std::u16string, std::u16string>>{{u"one.txt", scratch / u"one.txt"},
                                                                      {u"two.txt", scratch / u"two.txt"}}),
              calls);
}

TEST_F(ZipLoad, ConstructorNeedsAFullPathAndAnExistingFile) {
    try {
        // A relative name is refused with this message; the message text is the contract checked
        // here.
        TAbZipArchive archive(u"relative.zip", fmOpenRead);
        FAIL();
    } catch (const EAbException& error) {
        EXPECT_EQ(u"Full Path Required", error.Message());
    }
    EXPECT_THROW(TAbZipArchive(scratch / u"missing.zip", fmOpenRead), EFOpenError);
    memory.Data() = ZipBuilder().Build();
    TAbZipArchive fromStream(&memory, u"x.zip");
    // Before Load, CurrentDisk is 0xFFFF; after a load it reads 0.
    EXPECT_EQ(0xFFFF, fromStream.CurrentDisk);
    EXPECT_EQ(3, fromStream.PasswordRetries);
    EXPECT_EQ(0, fromStream.GetSplitSize());
    EXPECT_FALSE(fromStream.StreamOwned);
}

// ---- damaged and hostile archives ----

TEST_F(ZipLoad, TruncationAtEveryByteEndsInANamedError) {
    ZipBuilder builder;
    builder.Add(Entry("first.txt", "hello")).Add(Entry("second.txt", "world"));
    // One-byte archive comment "c", so the last cut removes only that byte.
    const Bytes whole = builder.Build("c");
    // Every proper prefix must end in one of the two named errors, never in a crash or an
    // unexpected exception type.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        const test::TLoadOutcome outcome = OutcomeOfLoad(Bytes(whole.begin(), whole.begin() + cut));
        // A cut inside the archive comment still leaves a readable archive.
        const bool inComment = cut == whole.size() - 1;
        EXPECT_TRUE(outcome == test::NotAZipFile() || outcome == test::StreamReadError() ||
                    (inComment && outcome == test::Loaded()))
            << "cut at " << cut << ": " << ::testing::PrintToString(outcome);
    }
    EXPECT_EQ(test::Loaded(), OutcomeOfLoad(whole));
}

// Two entries whose central header or end record is changed after writing.
Bytes WithCentralHeader(const std::function<void(test::CentralHeaderFields&)>& change) {
    ZipBuilder builder;
    builder.Add(Entry("a.txt"));
    Bytes bytes = builder.Build();
    // Truncating at the directory offset drops the written central header and end record; both are
    // then re-appended, with the header altered.
    bytes.resize(builder.EndRecord().directoryOffset);
    auto central = builder.CentralHeaders()[0];
    change(central);
    test::AppendCentralHeader(bytes, central);
    test::AppendEndRecord(bytes, builder.EndRecord());
    return bytes;
}

Bytes WithEndRecord(const std::function<void(test::EndRecordFields&, size_t size)>& change, size_t stub = 0) {
    // The stub of 'S' bytes goes in front of the archive; the builder's offsets include it.
    ZipBuilder builder(Bytes(stub, 'S'));
    builder.Add(Entry("a.txt")).Add(Entry("b.txt"));
    // The size of the unchanged build is passed to the change so offsets can be set relative to
    // the end of the file.
    const size_t size = builder.Build().size();
    auto end = builder.EndRecord();
    change(end, size);
    return builder.Build(end);
}

TEST_F(ZipLoad, HostileRecordsEndInTheirErrors) {
    const test::TLoadOutcome notZip = test::NotAZipFile();
    const test::TLoadOutcome readError = test::StreamReadError();
    const test::TLoadOutcome loaded = test::Loaded();
    struct Case {
        const char* what;
        Bytes bytes;
        test::TLoadOutcome outcome;
    };
    const Case cases[] = {
        {"second central header's signature damaged",
         [] {
             ZipBuilder builder;
             builder.Add(Entry("a.txt")).Add(Entry("b.txt"));
             Bytes bytes = builder.Build();
             // The first central header takes 46 fixed bytes plus the 5-byte name, so +51 is the
             // start of the second header and +2 changes a byte of its signature.
             bytes[builder.EndRecord().directoryOffset + 46 + 5 + 2] = 'X';
             return bytes;
         }(),
         notZip},
        {"end record's signature damaged",
         [] {
             Bytes bytes = WithEndRecord([](auto&, size_t) {});
             // The end record without a comment is the final 22 bytes; +3 is the last byte of its
             // signature.
             bytes[bytes.size() - 22 + 3] = 0x07;
             return bytes;
         }(),
         notZip},
        {"directory offset beyond the file",
         WithEndRecord([](auto& end, size_t size) { end.directoryOffset = static_cast<uint32_t>(size + 100); }),
         notZip},
        {"directory offset near 4 GiB", WithEndRecord([](auto& end, size_t) { end.directoryOffset = 0xFFFFFFF0u; }),
         notZip},
        {"directory offset at the end record: no entries",
         WithEndRecord([](auto& end, size_t size) { end.directoryOffset = static_cast<uint32_t>(size - 22); }), loaded},
        // The first header read is a local header, whose lengths run on.
        {"offsets counted from the archive, not the file",
         WithEndRecord([](auto& end, size_t) { end.directoryOffset -= 300; }, 300), readError},
        {"extra field running past the end", WithCentralHeader([](auto& h) { h.extraLength = 60000; }), readError},
        // Names and comments are read tolerantly: the item stays, the load ends.
        {"comment running past the end", WithCentralHeader([](auto& h) { h.commentLength = 60000; }), loaded},
        {"name running past the end", WithCentralHeader([](auto& h) { h.nameLength = 65535; }), loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.outcome, OutcomeOfLoad(c.bytes));
    }
}

TEST_F(ZipLoad, LargeExtraFieldsChangeNothing) {
    EntrySpec entry = Entry("big.txt", "content");
    // The central extra field is 65535 bytes long (the largest 16-bit length) and begins with a
    // Zip64 block that claims other sizes.
    entry.centralExtra.assign(65535, 0);
    const Bytes zip64 = {0x01, 0x00, 0x10, 0x00, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    std::copy(zip64.begin(), zip64.end(), entry.centralExtra.begin());
    ZipBuilder builder;
    builder.Add(entry).Add(Entry("after.txt"));
    auto archive = LoadMemory(builder.Build());
    ASSERT_EQ(2, archive->ItemCount());
    // The packed size stays at 7, the length of "content", so the Zip64 block is not applied; the
    // item after the large field still loads.
    EXPECT_EQ(7, archive->ZipItemAt(0)->GetPackedSize());
    EXPECT_EQ(65535u, archive->ZipItemAt(0)->ExtraField().Buffer().size());
    EXPECT_EQ(u"after.txt", archive->ZipItemAt(1)->GetStoredName());
}

TEST_F(ZipLoad, RandomDamageNeverEscapesTheErrorFamilies) {
    ZipBuilder builder;
    builder.Add(Entry("a.txt", "alpha")).Add(Entry("dir/b.txt", "beta")).Add(Entry("c", ""));
    const Bytes good = builder.Build("comment");
    // A fixed seed makes the 3000 damaged images the same on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = good;
        // One to four random bytes are overwritten per round.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // Only archive and filer exceptions are caught; any other exception escapes and fails the
        // test.
        try {
            LoadMemory(bytes);
        } catch (const EAbException&) {
        } catch (const EFilerError&) {
        }
    }
}

class Prompts : public ::testing::Test {
protected:
    // The installed handler records each box and answers with whatever value `answer` holds at
    // that moment; the previous handler is kept so it can be restored.
    Prompts() {
        previous_ =
            SetMessageBoxHandler([this](const std::u16string& text, const std::u16string& caption, uint32_t flags) {
                boxes.push_back({text, caption, flags});
                return answer;
            });
        // An empty archive (end record only) serves as the stream for the archive constructors.
        memory.Data() = ZipBuilder().Build();
    }
    ~Prompts() override { SetMessageBoxHandler(previous_); }

    struct Box {
        std::u16string text, caption;
        uint32_t flags;
    };
    std::vector<Box> boxes;
    // OK by default; a test sets kIdCancel to decline the next boxes.
    int answer = kIdOk;
    TMemoryStream memory;

private:
    TMessageBoxHandler previous_;
};

TEST_F(Prompts, WithoutHandlersRequestsAreCancelledUnasked) {
    TAbZipArchive archive(&memory, u"C:\\set.zip");
    // Without event handlers, disk and volume requests fail or set abort without showing a box,
    // and the volume name is left as it was.
    EXPECT_FALSE(archive.RequestLastDisk());
    EXPECT_FALSE(archive.RequestNthDisk(3));
    std::u16string name = u"unchanged";
    bool abort = false;
    archive.RequestVolume(2, name, abort);
    EXPECT_TRUE(abort);
    EXPECT_EQ(u"unchanged", name);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Prompts, DiskRequestsAskTaskModalOkCancelQuestions) {
    // These free functions show boxes directly: OK returns true and Cancel returns false, and
    // every box is OK/Cancel and task-modal.
    EXPECT_TRUE(AskForLastDisk());
    answer = kIdCancel;
    EXPECT_FALSE(AskForDisk(3));
    EXPECT_FALSE(AskForImage(2));
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ(u"Insert the last disk in the spanned disk set", boxes[0].text);
    EXPECT_EQ(u"Insert floppy", boxes[0].caption);
    EXPECT_EQ(u"Insert disk number 3 of the spanned disk set", boxes[1].text);
    EXPECT_EQ(u"Insert span number 2 of the spanned file set", boxes[2].text);
    EXPECT_EQ(u"Image file name", boxes[2].caption);
    for (const Box& box : boxes)
        EXPECT_EQ(kMbOkCancel | kMbTaskModal, box.flags);
}

TEST_F(Prompts, EventsAnswerInsteadOfBoxes) {
    TAbZipArchive archive(&memory, u"C:\\set.zip");
    // The last-disk handler sets abort, so the request fails; the nth-disk handler leaves abort
    // unset, so that request succeeds.
    archive.OnRequestLastDisk = [](TAbZipArchive&, bool& abort) { abort = true; };
    std::vector<int> disks;
    archive.OnRequestNthDisk = [&](TAbZipArchive&, uint16_t disk, bool&) { disks.push_back(disk); };
    EXPECT_FALSE(archive.RequestLastDisk());
    EXPECT_TRUE(archive.RequestNthDisk(4));
    EXPECT_EQ(std::vector<int>{4}, disks);

    // With AutoGen on, the next volume name is built from the archive name without asking: volume
    // 2 of "C:\\set.zip" becomes "C:\\set.z03".
    archive.AutoGen = true;
    std::u16string name;
    bool abort = false;
    archive.RequestVolume(2, name, abort);
    EXPECT_EQ(u"C:\\set.z03", name);  // the generated name, whether it exists or not
    EXPECT_FALSE(abort);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace orvik
