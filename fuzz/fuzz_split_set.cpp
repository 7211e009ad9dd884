// A split set read from its files: the input holds the parts (".z01", ...,
// the last one ".zip"), which are written to a scratch folder; the set is
// loaded through its last part or its first, and every entry is decoded.
// Input: one byte (part count, low 3 bits; bit 7 opens the first part),
// then per part a 16-bit little-endian length and that many bytes.
#include "fuzz/FuzzSupport.h"
#include "platform/FileSystem.h"
#include "zip/EntryData.h"

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace orvik;

namespace {

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("orvik-fuzz-split-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::filesystem::path PartPath(int part, int count) {
    char name[16];
    if (part == count - 1)
        std::snprintf(name, sizeof name, "set.zip");
    else
        std::snprintf(name, sizeof name, "set.z%02d", part + 1);
    return ScratchFolder() / name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t layout = fuzz::TakeValue(data, size, 1);
    const int count = static_cast<int>(layout & 7) + 1;
    for (const auto& old : std::filesystem::directory_iterator(ScratchFolder()))
        std::filesystem::remove(old.path());
    for (int part = 0; part < count; ++part) {
        const size_t length = std::min<size_t>(fuzz::TakeValue(data, size, 2), size);
        std::ofstream(PartPath(part, count), std::ios::binary).write(reinterpret_cast<const char*>(data), length);
        data += length;
        size -= length;
    }
    const std::filesystem::path opened = PartPath((layout & 0x80) != 0 ? 0 : count - 1, count);
    fuzz::Guarded([&] {
        TAbZipArchive archive(FromHostPath(opened.string()), fmOpenRead | fmShareDenyNone);
        fuzz::LoadAndDecodeAll(archive);
    });
    return 0;
}
