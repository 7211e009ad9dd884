// A stream that drops what is written and keeps only the count: for
// decoding that is checked (testing an archive, reading a written package
// back, fuzzing) but needs no output.
#pragma once

#include "platform/Stream.h"

namespace orvik {

class TCountingSink : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        written_ += count;
        return count;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return written_; }
    int64_t Written() const { return written_; }

private:
    int64_t written_ = 0;
};

}  // namespace orvik
