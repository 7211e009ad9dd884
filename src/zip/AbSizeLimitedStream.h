// An output that takes at most the entry's declared size: decoded data
// running past it fails the entry before anything beyond reaches the file.
#pragma once

#include "platform/Stream.h"

#include <cstdint>

namespace orvik {

class TAbSizeLimitedStream : public TStream {
public:
    // The target is not owned.
    TAbSizeLimitedStream(TStream* target, int64_t limit) : target_(target), limit_(limit) {}

    int32_t Read(void*, int32_t) override { return 0; }
    // Raises EAbZipSizeExceeded for a write that would pass the limit.
    int32_t Write(const void* buffer, int32_t count) override;
    // Stays at the end of what was written.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

private:
    TStream* target_;
    int64_t limit_;
    int64_t written_ = 0;
};

}  // namespace orvik
