// Split sets read from their files: sets written by Info-ZIP's "zip -s"
// (made at test time; skipped without zip), sets built part by part,
// crafted sets whose end record or parts lie, which must end promptly in
// their error with memory in proportion to the bytes present, and the span
// stream that walks the parts.
#include "archive/AbExcept.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/extract_fixture.h"
#include "tests/support/load_outcome.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/whole_file.h"
#include "tests/support/zip_builder.h"
#include "zip/AbFindEndRecord.h"
#include "zip/AbSpanSt.h"
#include "zip/AbZipTyp.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Counts the bytes this test program holds on the heap, and the most it held.
namespace {
// Net bytes currently held through the replaced operator new; each allocation adds its requested
// size and each delete subtracts the size stored in the block's header.
std::atomic<int64_t> heldBytes{0};
// Highest value heldBytes has reached since TPeakHeap last reset it; it is only raised, never
// lowered, by operator new.
std::atomic<int64_t> peakBytes{0};
}  // namespace

// Replaces the global operator new so every heap allocation in the test program is counted. The
// requested size goes into a 16-byte header in front of the block the caller gets: a request for
// 100 bytes mallocs 116, stores 100 in the first eight bytes and returns the address 16 bytes in.
// The 16-byte step keeps the caller's pointer at the alignment malloc gave.
void* operator new(size_t size) {
    auto* block = static_cast<int64_t*>(std::malloc(size + 16));
    if (block == nullptr)
        throw std::bad_alloc();
    *block = static_cast<int64_t>(size);
    // The add-and-read is one atomic step, so each concurrent allocation sees the total that
    // includes its own size.
    const int64_t held = heldBytes += static_cast<int64_t>(size);
    // Raises peakBytes to held only if held is larger. On failure compare_exchange_weak reloads
    // peak with the current value, so the loop ends once this thread stores its total or finds an
    // equal or higher one already recorded.
    for (int64_t peak = peakBytes; held > peak && !peakBytes.compare_exchange_weak(peak, held);) {
    }
    // block points to int64_t, so adding 2 skips the 16-byte header; delete steps back by the same
    // amount.
    return block + 2;
}
// The block came from malloc in operator new above, which GCC cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* pointer) noexcept {
    // Deleting a null pointer must do nothing, and it has no header to read.
    if (pointer == nullptr)
        return;
    // Steps back to the header written by operator new to recover the size to subtract and the
    // address malloc returned.
    auto* block = static_cast<int64_t*>(pointer) - 2;
    heldBytes -= *block;
    std::free(block);
}
// The sized form ignores the size it is given and uses the one stored in the header.
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace orvik::test {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::EntrySpec;
using test::ZipBuilder;

// The most the heap grew above its level at construction.
class TPeakHeap {
public:
    // Resets the shared peak to the current level, so Growth counts only what is allocated after
    // construction. Because the peak is global, only the most recently constructed TPeakHeap
    // measures correctly.
    TPeakHeap() : base_(heldBytes) { peakBytes = base_; }
    // For example, constructed at 5000 held bytes, with the heap later reaching 9000: Growth is
    // 4000, even if those bytes have been freed since.
    int64_t Growth() const { return peakBytes - base_; }

private:
    int64_t base_;
};

// Runs zip through the shell and takes exit status 0 to mean it is usable; on Windows it reports
// false, so the Info-ZIP tests skip there.
bool HaveInfoZip() {
#ifdef _WIN32
    return false;
#else
    return std::system("zip -v >/dev/null 2>&1") == 0;
#endif
}

// A fixed seed gives the same bytes on every run; each char keeps the low 8 bits of one generator
// output. Data this random barely compresses, so an entry keeps about its size when zip splits it
// into parts.
std::string Pseudorandom(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

class InfoZipSplitSet : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveInfoZip())
            GTEST_SKIP() << "Info-ZIP zip is not installed";
        // Every part of the set and the files it is made from live under this fixture output
        // folder.
        folder_ = fs::path(ToHostPath(fixture_.Output("set")));
        fs::create_directories(folder_ / "files");
    }
    // Writes the files and splits them into 64 KiB parts named `name`
    // (.z01, .z02, ..., the last one `name` itself).
    void MakeSet(const std::map<std::string, std::string>& files, const std::string& name) {
        // Collects the file names, each with a leading space, to append to the zip command line.
        std::string list;
        for (const auto& [file, content] : files) {
            test::WriteWholeFile(FromHostPath((folder_ / "files" / file).string()), test::ToBytes(content));
            list += " " + file;
        }
        // Keeps the expected contents for ExtractAll; each MakeSet call replaces them.
        files_ = files;
        // Running zip inside files keeps folder names out of the stored names, and ../name puts
        // the parts beside the files folder, where Part looks for them. -s 64k sets the part size.
        const std::string command =
            "cd '" + (folder_ / "files").string() + "' && zip -q -s 64k ../" + name + list + " >/dev/null";
        // A failed ASSERT in this helper returns only from MakeSet, not from the calling test.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::u16string Part(const std::string& name) const { return FromHostPath((folder_ / name).string()); }

    // Extracts the entries in the given order; each must match its file.
    void ExtractAll(const std::string& opened, const std::vector<int>& order) {
        // Opens the set through whichever part is named, so the tests can start from either the
        // first or the last part.
        TAbZipArchive archive(Part(opened), fmOpenRead | fmShareDenyNone);
        archive.Load();
        ASSERT_EQ(static_cast<size_t>(archive.ItemCount()), files_.size());
        for (int index : order) {
            TAbZipItem* item = archive.ZipItemAt(index);
            const std::string name = ToUtf8(item->GetStoredName());
            // Names both the entry and the disk it starts on, so a failure shows which part switch
            // went wrong.
            SCOPED_TRACE(name + " from disk " + std::to_string(item->DiskNumberStart()));
            // Every entry is extracted to the same output file, overwriting the previous one
            // before it is compared.
            const std::u16string output = fixture_.Output("out.bin");
            ASSERT_NO_THROW(ExtractEntryToFile(archive, item, output));
            // files_.at throws if the archive reports a stored name that was never written.
            EXPECT_TRUE(fixture_.ReadOutput("out.bin") == files_.at(name));
        }
    }

    TExtractFixture fixture_;
    fs::path folder_;
    std::map<std::string, std::string> files_;
};

// Entries start on parts 0, 2 and 3 and run into the next part; the
// directory stands on the last part.
const std::map<std::string, std::string> kThreeEntries = {
    {"a.bin", Pseudorandom(150000, 1)}, {"b.bin", Pseudorandom(90000, 2)}, {"c.txt", std::string(60000, 'c')}};

// Forward, reverse and repeated orders make the archive switch parts both forward and back, and
// read an entry a second time after others.
TEST_F(InfoZipSplitSet, EveryEntryFromTheLastPartInAnyOrder) {
    MakeSet(kThreeEntries, "set.zip");
    ExtractAll("set.zip", {0, 1, 2});
    ExtractAll("set.zip", {2, 1, 0});
    ExtractAll("set.zip", {1, 2, 0, 2});
}

TEST_F(InfoZipSplitSet, OpenedFromTheFirstPartFindsTheLastByItsName) {
    // Each name is tried as a lower-case and an upper-case set, and each set is opened once
    // through its first part and once through its last.
    for (const std::string name : {"low.zip", "UP.ZIP"}) {
        SCOPED_TRACE(name);
        MakeSet(kThreeEntries, name);
        // Drops the four-character extension: "UP.ZIP" gives "UP", so the set is opened as
        // "UP.z01".
        const std::string stem = name.substr(0, name.size() - 4);
        ExtractAll(stem + ".z01", {2, 0, 1});
        ExtractAll(name, {1, 2, 0});
    }
}

TEST_F(InfoZipSplitSet, DirectoryAcrossParts) {
    // 1500 entries: the directory of about 100 KiB needs two parts or more.
    std::map<std::string, std::string> many;
    for (int i = 0; i < 1500; ++i)
        many["file-with-a-rather-long-name-" + std::to_string(i) + ".txt"] = std::to_string(i * 7919);
    MakeSet(many, "many.zip");
    TAbZipArchive archive(Part("many.zip"), fmOpenRead | fmShareDenyNone);
    archive.Load();
    ASSERT_EQ(archive.ItemCount(), 1500);
    // A start disk lower than the end record's disk shows the directory begins on an earlier part
    // than the one holding the end record.
    EXPECT_LT(archive.Footer.StartDiskNumber, archive.Footer.DiskNumber);
    // The first, the last and a middle entry, read out of order.
    for (int index : {0, 1499, 700}) {
        TAbZipItem* item = archive.ZipItemAt(index);
        TMemoryStream output;
        EXPECT_TRUE(DecodeEntry(archive, item, &output));
        EXPECT_EQ(std::string(output.Data().begin(), output.Data().end()), many.at(ToUtf8(item->GetStoredName())));
    }
}

TEST_F(InfoZipSplitSet, AFailedPartLeavesTheOthersReadable) {
    MakeSet(kThreeEntries, "set.zip");
    TAbZipArchive archive(Part("set.zip"), fmOpenRead | fmShareDenyNone);
    archive.Load();
    // The rename comes after Load, so the directory has already been read and only the part switch
    // made during decoding can fail.
    fs::rename(folder_ / "set.z02", folder_ / "away.z02");
    TMemoryStream output;
    EXPECT_ANY_THROW(DecodeEntry(archive, archive.ZipItemAt(0), &output));  // needs set.z02
    // With the part back, every entry must decode, including the one that just failed; the failure
    // must not leave the archive stuck on a broken part.
    fs::rename(folder_ / "away.z02", folder_ / "set.z02");
    for (int index : {2, 1, 0}) {
        TMemoryStream again;
        EXPECT_TRUE(DecodeEntry(archive, archive.ZipItemAt(index), &again)) << index;
    }
}

// ---- sets built part by part ----

class SplitSet : public ::testing::Test {
protected:
    // set.z01: marker, local headers; set.z02: central directory (split
    // after `inFirstPart` headers) and end record on disk 1.
    void WriteSet(int inFirstPart) {
        // The builder starts the first part with this four-byte prefix before the local headers.
        ZipBuilder locals(Bytes{0x50, 0x4B, 0x07, 0x08});
        for (const auto& [name, text] : {std::pair{"a.txt", "alpha"}, std::pair{"b.txt", "beta"}}) {
            EntrySpec entry;
            entry.name = name;
            entry.data = test::ToBytes(text);
            locals.Add(entry);
        }
        // Build produces a whole archive; cutting it at the directory offset keeps only the prefix
        // and the local headers for set.z01.
        Bytes first = locals.Build();
        first.resize(locals.EndRecord().directoryOffset);
        Bytes second;
        // With inFirstPart 1, a.txt's central header follows the locals in set.z01 and b.txt's
        // opens set.z02; with 0, both go to set.z02.
        for (int i = 0; i < 2; ++i)
            test::AppendCentralHeader(i < inFirstPart ? first : second, locals.CentralHeaders()[i]);
        test::EndRecordFields end;
        end.diskNumber = 1;
        // The directory starts on disk 0 if at least one central header stays in the first part.
        end.startDiskNumber = inFirstPart > 0 ? 0 : 1;
        // Counts only the headers on disk 1, the end record's disk: 2 - 1 = 1 when the directory
        // spans both parts.
        end.entriesOnDisk = static_cast<uint16_t>(2 - inFirstPart);
        end.totalEntries = 2;
        // The directory offset counts from the start of its own part: after the locals in set.z01,
        // or 0 at the front of set.z02.
        end.directoryOffset = static_cast<uint32_t>(inFirstPart > 0 ? locals.EndRecord().directoryOffset : 0);
        test::AppendEndRecord(second, end);
        test::WriteWholeFile(scratch / u"set.z01", first);
        test::WriteWholeFile(scratch / u"set.z02", second);
    }
    std::unique_ptr<TAbZipArchive> Open() {
        // Opening through the first part makes the archive find the last part, which holds the end
        // record, on its own.
        return std::make_unique<TAbZipArchive>(scratch / u"set.z01", fmOpenRead | fmShareDenyNone);
    }
    test::TScratchFolder scratch;
};

TEST_F(SplitSet, DirectoryOnTheLastPart) {
    WriteSet(0);
    auto archive = Open();
    archive->Load();
    ASSERT_EQ(2, archive->ItemCount());
    EXPECT_TRUE(archive->MultiVolume);
    EXPECT_TRUE(archive->AutoGen);
    // After loading, the archive is left on disk 1, the part holding the end record.
    EXPECT_EQ(1, archive->CurrentDisk);
    EXPECT_EQ(u"b.txt", archive->ZipItemAt(1)->GetStoredName());
}

TEST_F(SplitSet, DirectorySpanningBothParts) {
    WriteSet(1);
    auto archive = Open();
    archive->Load();
    ASSERT_EQ(2, archive->ItemCount());
    EXPECT_EQ(u"a.txt", archive->ZipItemAt(0)->GetStoredName());
    EXPECT_EQ(u"b.txt", archive->ZipItemAt(1)->GetStoredName());
    EXPECT_EQ(1, archive->CurrentDisk);

    // Disk switching for extraction opens the part of disk 0 again.
    archive->OpenDiskImage(0);
    EXPECT_EQ(0, archive->CurrentDisk);
    TAbZipLocalFileHeader local;
    // Reading the local header at the entry's offset confirms DataStream now reads set.z01, not
    // set.z02.
    archive->DataStream->Seek(archive->ZipItemAt(1)->RelativeOffset(), TSeekOrigin::soBeginning);
    local.ReadFromStream(*archive->DataStream);
    EXPECT_EQ("b.txt", local.FileName);
}

TEST_F(SplitSet, MissingPartsAreNotFound) {
    WriteSet(0);
    // Without set.z02 the set has no end record, and Load must end in PartNotFound rather than in
    // a generic error.
    DeleteFileAt(scratch / u"set.z02");
    EXPECT_EQ(test::PartNotFound(), test::OutcomeOf([this] { Open()->Load(); }));
}

TEST_F(SplitSet, VolumeRequestEventSuppliesTheLastPart) {
    WriteSet(0);
    // The last part's bytes survive only under a name the archive cannot derive, so only the
    // volume request can supply them.
    test::WriteWholeFile(scratch / u"last.bin", test::ReadWholeFile(scratch / u"set.z02"));
    DeleteFileAt(scratch / u"set.z02");
    auto archive = Open();
    std::vector<int32_t> asked;
    // Records the volume number asked for and names the copy; the abort flag is left untouched.
    archive->OnVolumeRequest = [&](TAbArchive&, int32_t volume, bool&, std::u16string& name) {
        asked.push_back(volume);
        name = scratch / u"last.bin";
    };
    archive->Load();
    // Exactly one request, with volume -1, the number the archive uses when asking for the last
    // part here.
    EXPECT_EQ(std::vector<int32_t>{-1}, asked);
    EXPECT_EQ(2, archive->ItemCount());

    auto cancelled = Open();
    // Setting abort makes Load throw EAbUserAbort instead of trying another name.
    cancelled->OnVolumeRequest = [](TAbArchive&, int32_t, bool& abort, std::u16string&) { abort = true; };
    EXPECT_THROW(cancelled->Load(), EAbUserAbort);
}

// ---- crafted sets ----

class CraftedSet : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, const Bytes& bytes) {
        const std::u16string path = fixture_.Output(name);
        test::WriteWholeFile(path, bytes);
        return path;
    }
    // What loading the set through this part ends in.
    test::TLoadOutcome LoadOutcome(const std::u16string& opened) {
        // OutcomeOf runs the load and reports how it ended; the archive is a temporary, so it is
        // destroyed before the outcome is compared.
        return test::OutcomeOf([&] { TAbZipArchive(opened, fmOpenRead | fmShareDenyNone).Load(); });
    }
    TExtractFixture fixture_;
};

// An end record claiming one entry, with the given disks and directory offset and no other
// content.
Bytes EndRecord(uint16_t disk, uint16_t startDisk, uint32_t directoryOffset) {
    Bytes bytes;
    test::EndRecordFields end;
    end.diskNumber = disk;
    end.startDiskNumber = startDisk;
    end.entriesOnDisk = 1;
    end.totalEntries = 1;
    end.directoryOffset = directoryOffset;
    test::AppendEndRecord(bytes, end);
    return bytes;
}

TEST_F(CraftedSet, DirectoryOffsetBeyondItsPartEndsAtOnce) {
    // set.z01 holds just 100 bytes, far short of the offset the end record claims.
    Write("set.z01", Bytes(100, 'x'));
    const std::u16string last = Write("set.zip", EndRecord(1, 0, 0xFFFFFF00u));
    // Created after the parts are written, so only allocations made while loading count against
    // the 1 MiB limit.
    TPeakHeap heap;
    EXPECT_EQ(LoadOutcome(last), test::NotAZipFile());
    EXPECT_LT(heap.Growth(), 1 << 20);
}

TEST_F(CraftedSet, HeadersNamingHugeFieldsCostOnlyTheirBytes) {
    // 99 parts of one bare 46-byte header each, its name and comment
    // claiming 65535 bytes; the end record names disk 2000.
    Bytes header;
    // Each header claims 65535 bytes of name and 65535 of comment, 131070 in all; over 99 parts
    // that is 12,975,930 bytes, far above the 1 MiB growth allowed.
    test::CentralHeaderFields fields;
    fields.nameLength = 65535;
    fields.commentLength = 65535;
    test::AppendCentralHeader(header, fields);
    // Keeps only the header's fixed 46 bytes, so none of the claimed name or comment bytes is
    // actually present.
    header.resize(46);
    for (int part = 1; part <= 99; ++part) {
        char name[16];
        // %02d gives the names set.z01 through set.z99.
        std::snprintf(name, sizeof name, "set.z%02d", part);
        Write(name, header);
    }
    const std::u16string last = Write("set.zip", EndRecord(2000, 0, 0));
    TPeakHeap heap;
    EXPECT_EQ(LoadOutcome(last), test::PartNotFound());  // set.z00, the 100th part
    EXPECT_LT(heap.Growth(), 1 << 20);
}

TEST_F(CraftedSet, StartDiskAfterTheLastIsInvalid) {
    // The directory cannot start on disk 5 when the end record stands on disk 1, the last disk.
    const std::u16string last = Write("set.zip", EndRecord(1, 5, 0));
    EXPECT_EQ(LoadOutcome(last), test::NotAZipFile());
}

// A stream whose owner answers every request with the same 100-byte file.
TEST(SpanStreamWalk, EndsAtTheSetsLastImage) {
    // The handler never changes the name, so every image request reopens the same 100-byte file.
    TExtractFixture fixture;
    const std::u16string part = fixture.Output("part");
    test::WriteWholeFile(part, Bytes(100, 'p'));
    TAbSpanStream stream(part, 0, TAbMediaType::mtLocal, fmOpenRead);
    int requests = 0;
    stream.OnRequestImage = [&requests](TAbSpanStream&, int32_t, bool&, std::u16string&) { ++requests; };
    // Image numbers 0 through 3 give four images of 100 bytes each.
    stream.SetImageNumbers(0, 3);
    // The far seek walks images 0 to 3, asking once for each of images 1, 2 and 3, and stops at
    // offset 100 of the last image.
    EXPECT_EQ(stream.Seek(0xFFFFFF00LL, TSeekOrigin::soBeginning), 100);
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(stream.SpanNumber(), 3u);
    char byte;
    // At the end of the last image a read returns 0 without requesting another image.
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(requests, 3);
    // Seeking 1000 bytes back from offset 100 of image 3 walks down to offset 0 of image 0,
    // requesting images 2, 1 and 0: three more requests.
    EXPECT_EQ(stream.Seek(-1000, TSeekOrigin::soCurrent), 0);
    EXPECT_EQ(stream.SpanNumber(), 0u);
    EXPECT_EQ(requests, 6);
}

// ---- the span stream ----

class SpanStream : public ::testing::Test {
protected:
    std::u16string Write(const std::u16string& name, const std::string& content) {
        scratch.Write(name, content);
        return scratch / name;
    }
    // Reads chunk bytes at a time until Read returns 0 or less, appending only the bytes each call
    // returns.
    static std::string ReadAll(TStream& stream, int32_t chunk) {
        std::string all;
        std::string buffer(static_cast<size_t>(chunk), '\0');
        for (int32_t n; (n = stream.Read(buffer.data(), chunk)) > 0;)
            all.append(buffer, 0, static_cast<size_t>(n));
        return all;
    }
    test::TScratchFolder scratch;
};

TEST_F(SpanStream, NeedsAFullPath) {
    try {
        // A bare file name must be refused with this message before any file is opened.
        TAbSpanStream stream(u"setup.zip", 0, TAbMediaType::mtLocal, fmOpenRead);
        FAIL();
    } catch (const EAbException& error) {
        EXPECT_EQ(u"Full Path Required", error.Message());
    }
    // Full paths pass the check; the missing files then fail to open.
    EXPECT_THROW(TAbSpanStream(u"\\\\server\\share\\a.zip", 0, TAbMediaType::mtLocal, fmOpenRead), EFOpenError);
    EXPECT_THROW(TAbSpanStream(scratch / u"a.zip", 0, TAbMediaType::mtLocal, fmOpenRead), EFOpenError);
}

TEST_F(SpanStream, PassThroughIsAPlainClampedFile) {
    TAbSpanStream stream(Write(u"a.zip", "0123456789"), 0, TAbMediaType::mtLocal, fmOpenRead);
    EXPECT_EQ(TAbSpanMode::smReading, stream.SpanMode());
    int requests = 0;
    stream.OnRequestImage = [&](TAbSpanStream&, int32_t, bool&, std::u16string&) { ++requests; };
    // Pass-through makes the stream act as one file: seeks clamp to [0, size] and no image is
    // requested.
    stream.SetPassThrough(true);
    // With 10 bytes, 50 clamps to 10, -5 from the start clamps to 0, and -3 from the end gives 7.
    EXPECT_EQ(10, stream.Seek(50, TSeekOrigin::soBeginning));
    EXPECT_EQ(0, stream.Seek(-5, TSeekOrigin::soBeginning));
    EXPECT_EQ(7, stream.Seek(-3, TSeekOrigin::soEnd));
    // From offset 7, a read of 4 returns only the last three bytes.
    EXPECT_EQ("789", ReadAll(stream, 4));
    char byte;
    EXPECT_EQ(0, stream.Read(&byte, 1));
    EXPECT_EQ(10, stream.Size());
    EXPECT_EQ(0, requests);
}

TEST_F(SpanStream, PassThroughReadsMatchTheFileAcrossBlocks) {
    // The i / 4099 term shifts the byte pattern every 4099 bytes, so a block read from the wrong
    // place does not repeat the right bytes.
    const Bytes data = [] {
        Bytes bytes(200000);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 31 + i / 4099);
        return bytes;
    }();
    test::WriteWholeFile(scratch / u"big.bin", data);
    TAbSpanStream stream(scratch / u"big.bin", 0, TAbMediaType::mtLocal, fmOpenRead);
    stream.SetPassThrough(true);
    Bytes got;
    // Tiny reads mixed with reads just below, at and above 65536 bytes, so reads start and end at
    // many different offsets.
    const int32_t sizes[] = {1, 7, 4, 70000, 3, 65535, 65536, 2};
    for (size_t i = 0; got.size() < data.size(); ++i) {
        Bytes chunk(static_cast<size_t>(sizes[i % std::size(sizes)]));
        const int32_t n = stream.Read(chunk.data(), static_cast<int32_t>(chunk.size()));
        ASSERT_GT(n, 0);
        got.insert(got.end(), chunk.begin(), chunk.begin() + n);
        // Position must advance by exactly the bytes each read returned.
        ASSERT_EQ(static_cast<int64_t>(got.size()), stream.Position());
    }
    EXPECT_EQ(data, got);
    EXPECT_EQ(199990, stream.Seek(-10, TSeekOrigin::soEnd));
    Bytes tail(100);
    // Only 10 bytes remain after the seek to 199990, so a read of 100 returns 10.
    EXPECT_EQ(10, stream.Read(tail.data(), 100));  // a short read at the end
    EXPECT_EQ(Bytes(data.end() - 10, data.end()), Bytes(tail.begin(), tail.begin() + 10));
    EXPECT_EQ(65000, stream.Seek(65000, TSeekOrigin::soBeginning));
    // Turning pass-through off keeps the position at 65000, so the next byte read is data[65000].
    stream.SetPassThrough(false);  // the file continues where the reads stood
    uint8_t byte = 0;
    EXPECT_EQ(1, stream.Read(&byte, 1));
    EXPECT_EQ(data[65000], byte);
}

TEST_F(SpanStream, ReadAcrossImagesAndCancel) {
    const std::u16string first = Write(u"a.z01", "first-");
    const std::u16string second = Write(u"a.z02", "second");
    // Removable media numbers disks from 1, so the next image after the first is 2.
    TAbSpanStream stream(first, 0, TAbMediaType::mtRemoveable, fmOpenRead);
    std::vector<int32_t> asked;
    stream.OnRequestImage = [&](TAbSpanStream&, int32_t image, bool& cancel, std::u16string& name) {
        asked.push_back(image);
        // The first request is answered with a.z02; the second sets cancel.
        cancel = asked.size() > 1;
        name = second;
    };
    char buffer[16];
    // The first read stops at the end of a.z01 with its 6 bytes instead of asking for image 2
    // mid-read.
    EXPECT_EQ(6, stream.Read(buffer, 16));
    // The next read asks for image 2 and reads a.z02's six bytes.
    EXPECT_EQ(6, stream.Read(buffer, 16));
    EXPECT_EQ("second", std::string(buffer, 6));
    EXPECT_TRUE(stream.InCharge());
    EXPECT_EQ(second, stream.ImageName());
    // The read at the end of a.z02 asks for image 3, which is cancelled, so it throws
    // EAbUserAbort.
    EXPECT_THROW(stream.Read(buffer, 16), EAbUserAbort);
    EXPECT_TRUE(stream.Cancelled());
    EXPECT_EQ((std::vector<int32_t>{2, 3}), asked);  // removable media count disks from 1
}

TEST_F(SpanStream, WithoutANotificationTheImageEnds) {
    TAbSpanStream stream(Write(u"a.zip", "abc"), 0, TAbMediaType::mtLocal, fmOpenRead);
    // With no handler for image requests, reading ends at the end of the single image.
    EXPECT_EQ("abc", ReadAll(stream, 2));
    EXPECT_EQ(3, stream.Seek(10, TSeekOrigin::soBeginning));  // outside the image: stays
}

TEST_F(SpanStream, WritingModeStaysInsideItsThreshold) {
    // A threshold of 8 bytes caps what the written image may hold.
    TAbSpanStream stream(scratch / u"out.zip", 8, TAbMediaType::mtLocal, fmCreate);
    EXPECT_EQ(TAbSpanMode::smWriting, stream.SpanMode());
    EXPECT_EQ(5, stream.Write("12345", 5));
    // A seek back to 0 leaves the position at 5.
    EXPECT_EQ(5, stream.Seek(0, TSeekOrigin::soBeginning));  // writing never moves back
    // 5 + 4 = 9 bytes would pass the threshold of 8, so the write throws EAbZipStreamFull.
    EXPECT_THROW(stream.Write("6789", 4), EAbZipStreamFull);
    TAbSpanStream reader(Write(u"in.zip", "x"), 0, TAbMediaType::mtLocal, fmOpenRead);
    // A stream opened for reading writes nothing and returns 0.
    EXPECT_EQ(0, reader.Write("y", 1));
}

class SpanSearch : public ::testing::Test {
protected:
    // Returns the stream by value, so each test gets its own stream over a freshly written a.zip.
    TAbSpanStream Open(const Bytes& bytes) {
        test::WriteWholeFile(scratch / u"a.zip", bytes);
        return TAbSpanStream(scratch / u"a.zip", 0, TAbMediaType::mtLocal, fmOpenRead);
    }
    test::TScratchFolder scratch;
};

TEST_F(SpanSearch, SuccessLeavesPassThroughOn) {
    // 3000 filler bytes put the end record, with its comment, at offset 3000.
    Bytes bytes(3000, 'x');
    test::EndRecordFields end;
    end.comment = "comment";
    test::AppendEndRecord(bytes, end);
    TAbSpanStream stream = Open(bytes);
    EXPECT_FALSE(stream.PassThrough());
    // The search returns the record's offset and leaves pass-through on for the reads that follow.
    EXPECT_EQ(3000, FindEndRecord(stream));
    EXPECT_TRUE(stream.PassThrough());
}

TEST_F(SpanSearch, FailureRestoresTheMode) {
    // 70000 bytes hold no end record: the search returns -1 and pass-through goes back to off.
    TAbSpanStream stream = Open(Bytes(70000, 'x'));
    EXPECT_EQ(-1, FindEndRecord(stream));
    EXPECT_FALSE(stream.PassThrough());
}

TEST_F(SpanSearch, StreamShorterThanARecordIsAReadError) {
    // Ten bytes are fewer than a 22-byte end record, so the search fails with EReadError.
    TAbSpanStream stream = Open(Bytes(10, 'x'));
    EXPECT_THROW(FindEndRecord(stream), EReadError);
}

}  // namespace
}  // namespace orvik::test
