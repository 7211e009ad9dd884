// A write-at-end stream that keeps the last 32 KiB written readable, so the
// legacy decoders can look back into their own output. Bytes reach the
// underlying stream in 8 KiB chunks as the window advances, and at the end.
#pragma once

#include "platform/Stream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orvik {

class TabSlidingWindowStream : public TStream {
public:
    static constexpr int32_t kChunkSize = 8192;
    static constexpr int32_t kChunkCount = 5;
    static constexpr int32_t kWindowSize = kChunkSize * (kChunkCount - 1);

    // The underlying stream is not owned; it is positioned at 0.
    explicit TabSlidingWindowStream(TStream* stream);
    // Writes what is still buffered (errors cannot leave a destructor: call
    // Flush first to have them raised).
    ~TabSlidingWindowStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return size_; }
    void Flush();

private:
    void AdvanceWindow();
    void WriteChunk(int32_t index);
    int32_t CursorPosition() const { return windowStart_ + positionInWindow_; }

    std::array<std::vector<uint8_t>, kChunkCount> chunks_;
    int32_t windowStart_ = -kWindowSize;
    int32_t lastFill_ = 0;
    int32_t currentChunk_ = kChunkCount - 1;
    int32_t positionInChunk_ = 0;
    int32_t positionInWindow_ = kWindowSize;
    int32_t size_ = 0;
    bool dirty_ = false;
    TStream* stream_;
};

}  // namespace orvik
