/*
 * Serves small reads from one block of up to 64 KiB, with a read position of its own that moves
 * without touching the file. Attach takes the file's position, Read refills the block whenever the
 * position leaves it, and Detach seeks the file back to the read position.
 */
#include "zip/AbReadAhead.h"

#include <algorithm>
#include <cstring>

namespace orvik {

void TAbReadAhead::Attach(TStream* file, int64_t size) {
    file_ = file;
    size_ = size;
    position_ = file->Position();
    blockLength_ = 0;
}

void TAbReadAhead::Detach() {
    if (file_ != nullptr)
        file_->Seek(position_, TSeekOrigin::soBeginning);
    file_ = nullptr;
    blockLength_ = 0;
}

void TAbReadAhead::Fill() {
    block_.resize(kBlockSize);
    file_->Seek(position_, TSeekOrigin::soBeginning);
    blockStart_ = position_;
    blockLength_ = std::max(file_->Read(block_.data(), kBlockSize), 0);
}

int32_t TAbReadAhead::Read(void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    // A read of a block or more skips the block and drops it, so the next small read refills from
    // the new position.
    if (count >= kBlockSize) {
        // Large reads go straight to the file.
        blockLength_ = 0;
        file_->Seek(position_, TSeekOrigin::soBeginning);
        const int32_t n = std::max(file_->Read(buffer, count), 0);
        position_ += n;
        return n;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        const bool inBlock = position_ >= blockStart_ && position_ < blockStart_ + blockLength_;
        if (!inBlock) {
            Fill();
            // An empty fill means the end of the file, so the read returns only the bytes copied
            // so far.
            if (blockLength_ == 0)
                break;
        }
        const auto offset = static_cast<int32_t>(position_ - blockStart_);
        // Example: a 65536-byte block at 0, position 65530 and 10 bytes wanted: 6 come from this
        // block, then a fill at 65536 gives the other 4.
        const int32_t take = std::min(count - done, blockLength_ - offset);
        std::memcpy(out + done, block_.data() + offset, static_cast<size_t>(take));
        done += take;
        position_ += take;
    }
    return done;
}

}  // namespace orvik
