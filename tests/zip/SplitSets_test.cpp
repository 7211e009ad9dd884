// Split sets read from their files: sets written by Info-ZIP's "zip -s"
// (made at test time; skipped without zip), and crafted sets whose end
// record or parts lie, which must end promptly in their error with memory
// in proportion to the bytes present.
#include "archive/AbExcept.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/extract_fixture.h"
#include "zip/AbSpanSt.h"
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
#include <vector>

// Counts the bytes this test program holds on the heap, and the most it held.
namespace {
std::atomic<int64_t> heldBytes{0};
std::atomic<int64_t> peakBytes{0};
}  // namespace

void* operator new(size_t size) {
    auto* block = static_cast<int64_t*>(std::malloc(size + 16));
    if (block == nullptr)
        throw std::bad_alloc();
    *block = static_cast<int64_t>(size);
    const int64_t held = heldBytes += static_cast<int64_t>(size);
    for (int64_t peak = peakBytes; held > peak && !peakBytes.compare_exchange_weak(peak, held);) {
    }
    return block + 2;
}
// The block came from malloc in operator new above, which GCC cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* pointer) noexcept {
    if (pointer == nullptr)
        return;
    auto* block = static_cast<int64_t*>(pointer) - 2;
    heldBytes -= *block;
    std::free(block);
}
void operator delete(void* pointer, size_t) noexcept { operator delete(pointer); }

namespace orvik::test {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// The most the heap grew above its level at construction.
class TPeakHeap {
public:
    TPeakHeap() : base_(heldBytes) { peakBytes = base_; }
    int64_t Growth() const { return peakBytes - base_; }

private:
    int64_t base_;
};

bool HaveInfoZip() {
#ifdef _WIN32
    return false;
#else
    return std::system("zip -v >/dev/null 2>&1") == 0;
#endif
}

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
        folder_ = fs::path(ToHostPath(fixture_.Output("set")));
        fs::create_directories(folder_ / "files");
    }
    // Writes the files and splits them into 64 KiB parts named `name`
    // (.z01, .z02, ..., the last one `name` itself).
    void MakeSet(const std::map<std::string, std::string>& files, const std::string& name) {
        std::string list;
        for (const auto& [file, content] : files) {
            test::WriteWholeFile(FromHostPath((folder_ / "files" / file).string()), test::ToBytes(content));
            list += " " + file;
        }
        files_ = files;
        const std::string command =
            "cd '" + (folder_ / "files").string() + "' && zip -q -s 64k ../" + name + list + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    std::u16string Part(const std::string& name) const { return FromHostPath((folder_ / name).string()); }

    // Extracts the entries in the given order; each must match its file.
    void ExtractAll(const std::string& opened, const std::vector<int>& order) {
        TAbZipArchive archive(Part(opened), fmOpenRead | fmShareDenyNone);
        archive.Load();
        ASSERT_EQ(static_cast<size_t>(archive.ItemCount()), files_.size());
        for (int index : order) {
            TAbZipItem* item = archive.ZipItemAt(index);
            const std::string name = ToUtf8(item->GetStoredName());
            SCOPED_TRACE(name + " from disk " + std::to_string(item->DiskNumberStart()));
            const std::u16string output = fixture_.Output("out.bin");
            ASSERT_NO_THROW(ExtractEntryToFile(archive, item, output));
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

TEST_F(InfoZipSplitSet, EveryEntryFromTheLastPartInAnyOrder) {
    MakeSet(kThreeEntries, "set.zip");
    ExtractAll("set.zip", {0, 1, 2});
    ExtractAll("set.zip", {2, 1, 0});
    ExtractAll("set.zip", {1, 2, 0, 2});
}

TEST_F(InfoZipSplitSet, OpenedFromTheFirstPartFindsTheLastByItsName) {
    for (const std::string name : {"low.zip", "UP.ZIP"}) {
        SCOPED_TRACE(name);
        MakeSet(kThreeEntries, name);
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
    EXPECT_LT(archive.Footer.StartDiskNumber, archive.Footer.DiskNumber);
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
    fs::rename(folder_ / "set.z02", folder_ / "away.z02");
    TMemoryStream output;
    EXPECT_ANY_THROW(DecodeEntry(archive, archive.ZipItemAt(0), &output));  // needs set.z02
    fs::rename(folder_ / "away.z02", folder_ / "set.z02");
    for (int index : {2, 1, 0}) {
        TMemoryStream again;
        EXPECT_TRUE(DecodeEntry(archive, archive.ZipItemAt(index), &again)) << index;
    }
}

// ---- crafted sets ----

class CraftedSet : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, const Bytes& bytes) {
        const std::u16string path = fixture_.Output(name);
        test::WriteWholeFile(path, bytes);
        return path;
    }
    // The error of loading the set through this part, "" when it loads.
    std::string LoadError(const std::u16string& opened) {
        try {
            TAbZipArchive archive(opened, fmOpenRead | fmShareDenyNone);
            archive.Load();
            return "";
        } catch (const Exception& e) {
            return e.what();
        }
    }
    TExtractFixture fixture_;
};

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
    Write("set.z01", Bytes(100, 'x'));
    const std::u16string last = Write("set.zip", EndRecord(1, 0, 0xFFFFFF00u));
    TPeakHeap heap;
    EXPECT_EQ(LoadError(last), "Invalid file - not a PKZip file");
    EXPECT_LT(heap.Growth(), 1 << 20);
}

TEST_F(CraftedSet, HeadersNamingHugeFieldsCostOnlyTheirBytes) {
    // 99 parts of one bare 46-byte header each, its name and comment
    // claiming 65535 bytes; the end record names disk 2000.
    Bytes header;
    test::CentralHeaderFields fields;
    fields.nameLength = 65535;
    fields.commentLength = 65535;
    test::AppendCentralHeader(header, fields);
    header.resize(46);
    for (int part = 1; part <= 99; ++part) {
        char name[16];
        std::snprintf(name, sizeof name, "set.z%02d", part);
        Write(name, header);
    }
    const std::u16string last = Write("set.zip", EndRecord(2000, 0, 0));
    TPeakHeap heap;
    EXPECT_EQ(LoadError(last), "File not found");  // set.z00, the 100th part
    EXPECT_LT(heap.Growth(), 1 << 20);
}

TEST_F(CraftedSet, StartDiskAfterTheLastIsInvalid) {
    const std::u16string last = Write("set.zip", EndRecord(1, 5, 0));
    EXPECT_EQ(LoadError(last), "Invalid file - not a PKZip file");
}

// A stream whose owner answers every request with the same 100-byte file.
TEST(SpanStreamWalk, EndsAtTheSetsLastImage) {
    TExtractFixture fixture;
    const std::u16string part = fixture.Output("part");
    test::WriteWholeFile(part, Bytes(100, 'p'));
    TAbSpanStream stream(part, 0, TAbMediaType::mtLocal, fmOpenRead);
    int requests = 0;
    stream.OnRequestImage = [&requests](TAbSpanStream&, int32_t, bool&, std::u16string&) { ++requests; };
    stream.SetImageNumbers(0, 3);
    EXPECT_EQ(stream.Seek(0xFFFFFF00LL, TSeekOrigin::soBeginning), 100);
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(stream.SpanNumber(), 3u);
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(requests, 3);
    EXPECT_EQ(stream.Seek(-1000, TSeekOrigin::soCurrent), 0);
    EXPECT_EQ(stream.SpanNumber(), 0u);
    EXPECT_EQ(requests, 6);
}

}  // namespace
}  // namespace orvik::test
