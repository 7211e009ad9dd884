/*
 * Keeps written bytes in five 8 KiB chunks. Chunk 4 takes new bytes and chunks 0 to 3 hold the 32
 * KiB before it, with windowStart_ as the stream offset of chunk 0. Write only appends; when chunk
 * 4 is full, AdvanceWindow writes chunk 0 at its absolute offset and rotates it round to become
 * the new empty chunk 4. Seek and Read move a cursor between the window's start and the end, and
 * Flush writes every chunk again at its own offset.
 */
#include "zip/AbSWStm.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace orvik {

// The window starts at -kWindowSize, so chunk 4 begins at offset 0 and the cursor, windowStart_
// plus positionInWindow_, is 0.
TabSlidingWindowStream::TabSlidingWindowStream(TStream* stream) : stream_(stream) {
    for (auto& chunk : chunks_)
        chunk.assign(kChunkSize, 0);
    stream_->SetPosition(0);
}

TabSlidingWindowStream::~TabSlidingWindowStream() {
    try {
        Flush();
    } catch (const Exception&) {
        // A destructor cannot report it; Flush raises it to callers that ask.
    }
}

int32_t TabSlidingWindowStream::Write(const void* buffer, int32_t count) {
    // Writes only append, so the cursor must sit at size_. A count above kWindowSize is cut down
    // to it, and the shorter count is returned.
    if (CursorPosition() != size_)
        throw Exception(u"TabSlidingWindowStream.Write: Not at end of stream");
    count = std::clamp(count, 0, kWindowSize);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    int32_t left = count;
    int32_t put = std::min(left, kChunkSize - positionInChunk_);
    std::memcpy(chunks_[kChunkCount - 1].data() + positionInChunk_, bytes, static_cast<size_t>(put));
    dirty_ = true;
    int32_t lastPut = positionInChunk_ + put;
    bytes += put;
    left -= put;
    // The loop runs only after chunk 4 has been filled to its end, so AdvanceWindow writes out
    // chunk 0 and the full chunk moves to index 3.
    while (left > 0) {
        AdvanceWindow();
        put = std::min(left, kChunkSize);
        std::memcpy(chunks_[kChunkCount - 1].data(), bytes, static_cast<size_t>(put));
        lastPut = put;
        bytes += put;
        left -= put;
    }
    positionInChunk_ = lastPut;
    currentChunk_ = kChunkCount - 1;
    positionInWindow_ = positionInChunk_ + kWindowSize;
    lastFill_ = positionInChunk_;
    size_ += count;
    // Keeps positionInChunk_ below kChunkSize between writes. Example: at 8000, a 192-byte write
    // reaches 8192, so the window advances at once.
    if (positionInChunk_ == kChunkSize)
        AdvanceWindow();
    return count;
}

void TabSlidingWindowStream::AdvanceWindow() {
    WriteChunk(0);
    std::rotate(chunks_.begin(), chunks_.begin() + 1, chunks_.end());
    windowStart_ += kChunkSize;
    currentChunk_ = kChunkCount - 1;
    positionInChunk_ = 0;
    positionInWindow_ = kWindowSize;
    lastFill_ = 0;
}

void TabSlidingWindowStream::WriteChunk(int32_t index) {
    const int64_t position = static_cast<int64_t>(windowStart_) + static_cast<int64_t>(kChunkSize) * index;
    // Chunks that lie before offset 0 are skipped. windowStart_ starts at -32768, so the first
    // four advances write nothing.
    if (position < 0)
        return;
    if (stream_->Seek(position, TSeekOrigin::soBeginning) == -1)
        throw Exception(u"TabSlidingWindowStream.bsWriteChunk: seek failed");
    // Only chunk 4 can be partly filled, and lastFill_ holds its length.
    const int32_t length = index == kChunkCount - 1 ? lastFill_ : kChunkSize;
    if (stream_->Write(chunks_[index].data(), length) != length)
        throw Exception(u"TabSlidingWindowStream.bsWriteChunk: write failed");
}

void TabSlidingWindowStream::Flush() {
    if (!dirty_)
        return;
    for (int32_t k = 0; k < kChunkCount; ++k)
        WriteChunk(k);
    dirty_ = false;
}

int64_t TabSlidingWindowStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t target = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning: target = offset; break;
    case TSeekOrigin::soCurrent: target = static_cast<int64_t>(CursorPosition()) + offset; break;
    case TSeekOrigin::soEnd: target = static_cast<int64_t>(size_) + offset; break;
    default: throw Exception(u"TabSlidingWindowStream.Seek: invalid origin");
    }
    // Bytes before the window have already gone to the underlying stream and can't be read back.
    if (target < windowStart_ || target > size_)
        throw Exception(u"TabSlidingWindowStream.Seek: invalid new position");
    positionInWindow_ = static_cast<int32_t>(target - windowStart_);
    currentChunk_ = positionInWindow_ / kChunkSize;
    positionInChunk_ = positionInWindow_ % kChunkSize;
    return target;
}

int32_t TabSlidingWindowStream::Read(void* buffer, int32_t count) {
    // Example: with the cursor at window offset 8190, reading 4 bytes takes 2 from that chunk,
    // steps to the next chunk at 0 and takes 2 more. The count never runs past size_.
    count = std::min({count, kWindowSize, size_ - CursorPosition()});
    if (count <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t left = count;
    while (left > 0) {
        const int32_t take = std::min(left, kChunkSize - positionInChunk_);
        std::memcpy(bytes, chunks_[currentChunk_].data() + positionInChunk_, static_cast<size_t>(take));
        bytes += take;
        left -= take;
        positionInChunk_ += take;
        if (positionInChunk_ == kChunkSize && currentChunk_ < kChunkCount - 1) {
            ++currentChunk_;
            positionInChunk_ = 0;
        }
    }
    positionInWindow_ += count;
    return count;
}

}  // namespace orvik
