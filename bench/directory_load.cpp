// Loading the central directory of archives with many entries (10,000 and
// 100,000), through the file-name constructor as the installer opens its
// own file, and looking names up through the item list's hash chains.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "zip/AbZipTyp.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using orvik::TAbZipArchive;

// Builds names spread over 997 folders, for example i = 1000 gives "folder003/file001000.dat";
// every name is 24 characters for i below 1000000, well inside the 40-byte buffer.
std::string EntryName(int i) {
    char name[40];
    std::snprintf(name, sizeof name, "folder%03d/file%06d.dat", i % 997, i);
    return name;
}

// Writes the low byte first, the little-endian order zip records use; any bits above the low 16
// are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A file holding only a central directory of `count` stored entries and its
// end record (the load reads nothing else).
std::u16string DirectoryFile(int count) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        const std::string name = EntryName(i);
        // Central directory header: signature, then version made by, version needed, flags, method
        // 0 (stored), time and date, then CRC, two sizes of 100, five 16-bit fields starting with
        // the name length, the external attributes and a local header offset of 0.
        Put32(bytes, 0x02014B50);
        for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u})
            Put16(bytes, v);
        Put32(bytes, 0x12345678);  // crc
        Put32(bytes, 100);
        Put32(bytes, 100);
        for (uint32_t v : {static_cast<uint32_t>(name.size()), 0u, 0u, 0u, 0u})
            Put16(bytes, v);
        Put32(bytes, 0x20);
        Put32(bytes, 0);
        bytes.insert(bytes.end(), name.begin(), name.end());
    }
    // Taken before the end record is appended, so it counts only the directory headers.
    const auto directorySize = static_cast<uint32_t>(bytes.size());
    Put32(bytes, 0x06054B50);
    // The two entry counts are 16-bit, so 100000 is written as 34464; the item count check below
    // still expects the full count.
    for (uint32_t v : {0u, 0u, static_cast<uint32_t>(count & 0xFFFF), static_cast<uint32_t>(count & 0xFFFF)})
        Put16(bytes, v);
    // The directory starts at offset 0 because the file holds nothing before it; the last 16-bit
    // field is the comment length.
    Put32(bytes, directorySize);
    Put32(bytes, 0);
    Put16(bytes, 0);
    // One file per count, so the two sizes never share a path.
    const std::u16string path = orvik::TempPath() + u"orvik-bench-" + orvik::FromUtf8(std::to_string(count)) + u".zip";
    orvik::TFileStream file(path, orvik::fmCreate);
    file.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return path;
}

void BM_LoadDirectory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // The file is built once, outside the timed loop.
    const std::u16string path = DirectoryFile(count);
    for (auto _ : state) {
        // Each iteration opens the file through the name constructor, so the open is timed along
        // with the load.
        TAbZipArchive archive(path, orvik::fmOpenRead | orvik::fmShareDenyNone);
        archive.Load();
        if (archive.ItemCount() != count)
            state.SkipWithError("wrong item count");
    }
    // Reported per entry: iterations times the entries in one load.
    state.SetItemsProcessed(state.iterations() * count);
    orvik::DeleteFileAt(path);
}
BENCHMARK(BM_LoadDirectory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FindNames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::u16string path = DirectoryFile(count);
    TAbZipArchive archive(path, orvik::fmOpenRead | orvik::fmShareDenyNone);
    archive.Load();
    std::vector<std::u16string> names;
    // Steps by count / 100, so 10000 entries give 100 names (indices 0, 100, ..., 9900).
    for (int i = 0; i < count; i += count / 100)
        names.push_back(orvik::FromUtf8(EntryName(i)));
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(archive.Items.IndexOfName(name));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
    orvik::DeleteFileAt(path);
}
BENCHMARK(BM_FindNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The whole backward search over a 100 MiB file that holds no end record.
void BM_SearchWithoutEndRecord(benchmark::State& state) {
    const std::u16string path = orvik::TempPath() + u"orvik-bench-noend.bin";
    {
        orvik::TFileStream file(path, orvik::fmCreate);
        // Every byte is 'x', so the backward search has to cover the whole file without finding a
        // signature.
        const std::vector<uint8_t> block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            file.WriteBuffer(block.data(), static_cast<int32_t>(block.size()));
    }
    for (auto _ : state) {
        orvik::TAbSpanStream stream(path, 0, orvik::TAbMediaType::mtLocal, orvik::fmOpenRead);
        if (orvik::FindEndRecord(stream) != -1)
            state.SkipWithError("found a record");
    }
    // 100 << 20 is 104857600 bytes, the size written above.
    state.SetBytesProcessed(state.iterations() * (100 << 20));
    orvik::DeleteFileAt(path);
}
BENCHMARK(BM_SearchWithoutEndRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
