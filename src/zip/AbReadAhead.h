// Read-ahead over a file that is only read: small reads (the directory is
// read field by field) are served from one 64 KiB block, so reading a large
// directory costs a few OS calls instead of several per header.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <vector>

namespace orvik {

class TAbReadAhead {
public:
    static constexpr int32_t kBlockSize = 65536;

    // Starts at the file's current position; `size` is the file's size.
    void Attach(TStream* file, int64_t size);
    // Puts the file at the read position again and forgets the block.
    void Detach();

    // Reads like the file would from the read position (fewer bytes at the end).
    int32_t Read(void* buffer, int32_t count);
    void SetPosition(int64_t position) { position_ = position; }
    int64_t Position() const { return position_; }
    int64_t Size() const { return size_; }

private:
    void Fill();

    TStream* file_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
    std::vector<uint8_t> block_;
    int64_t blockStart_ = 0;
    int32_t blockLength_ = 0;
};

}  // namespace orvik
