// The sliding output window of inflate: history for back-references,
// CRC-32 of every byte on its way out, writes in 32 KiB pieces.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace orvik {

class TAbDfOutputWindow {
public:
    // Bytes the destination receives per write, but the last.
    static constexpr int32_t kPieceSize = 32768;
    // A match copy may write this many bytes past its end.
    static constexpr int32_t kCopySlack = 16;

    TAbDfOutputWindow(TStream* destination, bool deflate64);

    // The decoder writes at Position() and hands the new position back with
    // SetPosition. From a position at or below SlidePoint() an addition of
    // the longest kind fits, junk of a match copy included.
    uint8_t* Position() const { return position_; }
    void SetPosition(uint8_t* position) { position_ = position; }
    uint8_t* SlidePoint() const { return slidePoint_; }
    // Every byte from Start() to the position is decoded output still held.
    const uint8_t* Start() const { return buffer_.get(); }

    // Writes out whole pieces, keeping the history that the longest
    // distance reaches; returns the position moved with the history.
    uint8_t* Slide(uint8_t* position);
    // Writes out everything pending; the CRC-32 of all bytes written.
    uint32_t WindowChecksum();
    // Writes out what is still pending, if anything is.
    void Release();

private:
    // Whole pieces from the written mark on.
    void WriteOut(int64_t count);
    void WritePiece(int32_t count);

    TStream* destination_;
    int32_t historySize_;
    std::unique_ptr<uint8_t[]> buffer_;
    uint8_t* slidePoint_;
    uint8_t* position_;
    // Bytes before this are already written.
    uint8_t* written_;
    uint32_t crc_ = 0xFFFFFFFF;
};

// Copies 16-byte chunks from `from` to `out` until `end` is reached (at
// least one chunk); a source closer than 16 bytes repeats what it has written.
inline void AbDfCopyChunks(uint8_t* out, const uint8_t* from, const uint8_t* end) {
    do {
        std::memcpy(out, from, 16);
        out += 16;
        from += 16;
    } while (out < end);
}

// Copies `length` bytes from `distance` bytes back (distance >= 1, within
// the history) and returns the end of the copy. Overlapping copies repeat
// the pattern. Writes up to kCopySlack bytes of junk past the end.
inline uint8_t* AbDfCopyMatch(uint8_t* out, uint32_t length, uint32_t distance) {
    uint8_t* const end = out + length;
    const uint8_t* from = out - distance;
    if (distance >= 16) [[likely]] {
        AbDfCopyChunks(out, from, end);
        return end;
    }
    if (distance == 1) {
        std::memset(out, out[-1], length);
        return end;
    }
    // Extend the pattern byte by byte until a whole number of periods of at
    // least 16 bytes lies behind, then copy chunks from there.
    const uint32_t stride = distance * ((16 + distance - 1) / distance);
    for (uint32_t lead = stride - distance; lead > 0 && out < end; --lead)
        *out++ = *from++;
    if (out < end)
        AbDfCopyChunks(out, out - stride, end);
    return end;
}

}  // namespace orvik
