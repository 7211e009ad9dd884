#include "zip/AbSizeLimitedStream.h"

#include "archive/AbExcept.h"

namespace orvik {

int32_t TAbSizeLimitedStream::Write(const void* buffer, int32_t count) {
    if (count > limit_ - written_)
        throw EAbZipSizeExceeded();
    const int32_t done = target_->Write(buffer, count);
    written_ += done;
    return done;
}

int64_t TAbSizeLimitedStream::Seek(int64_t, TSeekOrigin) {
    // The decoders write straight on: the position is what was written.
    return written_;
}

}  // namespace orvik
