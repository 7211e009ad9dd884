// Every unencrypted Deflate and Deflate64 entry of the independent tools'
// archives inflates to the size and CRC-32 of its central directory entry,
// and leaves the archive stream just after its compressed data.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "platform/CountingSink.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvik {
namespace {

namespace fs = std::filesystem;

// Reads `bytes` bytes at `at` as little-endian, starting from the highest; the bytes 34 12 give
// 0x1234.
uint32_t Little(const std::string& data, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(data[at + i]);
    return value;
}

// The name, method, CRC and both sizes come from the central directory, and dataOffset is where
// the compressed data starts after the local header.
struct TDeflatedEntry {
    std::string name;
    uint32_t method;
    uint32_t crc;
    uint32_t packedSize;
    uint32_t size;
    size_t dataOffset;
};

// The deflated entries of a well-formed archive; none for damaged ones.
std::vector<TDeflatedEntry> DeflatedEntries(const std::string& zip) {
    std::vector<TDeflatedEntry> entries;
    // The last end-of-central-directory signature is used, and its 22 fixed bytes must fit before
    // the entry count (offset 10) and directory offset (offset 16) are read.
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size())
        return entries;
    size_t at = Little(zip, end + 16, 4);
    // The walk stops after the recorded count or as soon as a 46-byte central record would run
    // past the end.
    for (uint32_t count = Little(zip, end + 10, 2); count > 0 && at + 46 <= zip.size(); --count) {
        const uint32_t method = Little(zip, at + 10, 2);
        const bool encrypted = (Little(zip, at + 8, 2) & 1) != 0;
        const uint32_t nameLength = Little(zip, at + 28, 2);
        const size_t local = Little(zip, at + 42, 4);
        // Only methods 8 and 9 without encryption (flag bit 0) are taken, and only when the local
        // header is in range and has its signature.
        if ((method == 8 || method == 9) && !encrypted && local + 30 <= zip.size() &&
            zip.compare(local, 4, "PK\x03\x04") == 0) {
            // The data offset uses the local header's own name and extra lengths, which can differ
            // from the central record's.
            entries.push_back({zip.substr(at + 46, nameLength), method, Little(zip, at + 16, 4),
                               Little(zip, at + 20, 4), Little(zip, at + 24, 4),
                               local + 30 + Little(zip, local + 26, 2) + Little(zip, local + 28, 2)});
        }
        // Each central record is 46 fixed bytes followed by its name, extra field and comment.
        at += 46 + nameLength + Little(zip, at + 30, 2) + Little(zip, at + 32, 2);
    }
    return entries;
}

TEST(InflateInterop, DeflatedEntriesOfOtherToolsDecode) {
    const fs::path folder = fs::path(ORVIK_SHARED_DIR) / "fixtures" / "interop";
    if (!fs::is_directory(folder))
        GTEST_SKIP() << "no interop fixtures at " << folder;
    int deflate = 0, deflate64 = 0;
    for (const auto& file : fs::directory_iterator(folder)) {
        std::ifstream in(file.path(), std::ios::binary);
        const std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& entry : DeflatedEntries(zip)) {
            TMemoryStream source;
            source.WriteBuffer(zip.data(), static_cast<int32_t>(zip.size()));
            source.SetPosition(static_cast<int64_t>(entry.dataOffset));
            TCountingSink destination;
            TAbDeflateHelper helper;
            // Method 9 entries switch the helper to Deflate64.
            if (entry.method == 9)
                helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
            const std::string what = file.path().filename().string() + ": " + entry.name;
            EXPECT_EQ(Inflate(&source, &destination, helper), entry.crc) << what;
            EXPECT_EQ(destination.Written(), entry.size) << what;
            // The source must stand exactly after the compressed data, so bytes the decoder read
            // ahead have to be returned.
            EXPECT_EQ(source.Position(), static_cast<int64_t>(entry.dataOffset + entry.packedSize)) << what;
            ++(entry.method == 9 ? deflate64 : deflate);
        }
    }
    // The minimum counts make the test fail, not pass vacuously, when most fixtures stop being
    // read.
    EXPECT_GT(deflate, 100);
    EXPECT_GT(deflate64, 3);
}

}  // namespace
}  // namespace orvik
