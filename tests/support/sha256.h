// SHA-256 of test output, to compare with the digests of the interop manifest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvik::test {

class TSha256 {
public:
    TSha256();
    void Update(const void* data, size_t size);
    // Lower-case hexadecimal digest; the object is finished afterwards.
    std::string HexDigest();

private:
    void Compress(const uint8_t* block);

    uint32_t state_[8];
    uint8_t block_[64];
    size_t blockUsed_ = 0;
    uint64_t totalBytes_ = 0;
};

std::string Sha256Hex(std::string_view data);
// Digest of a file's content (a Windows path, through the platform).
std::string Sha256OfFile(const std::u16string& path);

}  // namespace orvik::test
