// The bit reader of inflate: serves a compressed stream least significant
// bit first, reading its source 16 KiB at a time.
#pragma once

#include "decompress/AbDfBase.h"
#include "decompress/DecodeError.h"
#include "platform/Stream.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orvik {

// Where the reader stands. The block decoder copies it into locals for its
// inner loop and hands it back before calling the reader again.
struct TAbDfBitCursor {
    // The next bit of the stream is bit 0. Bits above bitsHeld are zero or
    // the bytes at `next` (a whole-word refill may load ahead).
    uint64_t bitBuffer = 0;
    uint32_t bitsHeld = 0;
    const uint8_t* next = nullptr;  // first byte not yet in bitBuffer
    const uint8_t* end = nullptr;   // one past the last valid byte
};

// Copies field by field: a cursor held in a function's locals then stays in
// registers, where a copy of the whole record would keep it in memory.
inline void CopyCursor(const TAbDfBitCursor& from, TAbDfBitCursor& to) {
    to.bitBuffer = from.bitBuffer;
    to.bitsHeld = from.bitsHeld;
    to.next = from.next;
    to.end = from.end;
}

class TAbDfInBitStream {
public:
    static constexpr int32_t kBufferSize = 16384;
    // Bytes the whole-word refill reads at `next`.
    static constexpr int32_t kWordSize = 8;

    // Nothing is read yet. Progress is reported only with a callback and an
    // expected size above 0.
    TAbDfInBitStream(TStream* source, int64_t expectedSize, TDecodeProgress onProgress);

    uint32_t ReadBit();
    // 1 to 16 bits, the first one read as the least significant.
    uint32_t ReadBits(int32_t count);
    // 1 to 32 bits without consuming them; bits past the input read as 0.
    uint32_t PeekBits(int32_t count);
    // At most the count of the last PeekBits.
    void DiscardBits(int32_t count);
    void SkipToByteBoundary();
    // Whole bytes; the reader must stand on a byte boundary.
    void ReadBuffer(void* destination, int32_t count);
    // Seeks the source back to just after the last byte consumed (a partly
    // used byte counts as consumed).
    void Release();
    // Bytes of the source taken so far (a partly used byte counts).
    int64_t ConsumedBytes() const;

    TAbDfBitCursor& Cursor() { return cursor_; }
    // Loads bytes until at least 56 bits are held or the input is used up.
    void FillBits();
    // The whole-word refill of the decoder's loop; needs kWordSize bytes.
    static void RefillWord(TAbDfBitCursor& cursor);
    static bool CanRefillWord(const TAbDfBitCursor& cursor) { return cursor.end - cursor.next >= kWordSize; }

private:
    bool FillBuffer();
    void ReportProgress(int32_t bytesRead);
    // Consumes `count` bits that must be held; the routine named in `caller`
    // reports input that ended too early.
    void Consume(uint32_t count, const char16_t* caller);

    TStream* source_;
    int64_t expectedSize_;
    TDecodeProgress onProgress_;
    int64_t bytesRead_ = 0;
    // Stream offset of buffer_[0], and the offset (mod 4) from which whole
    // words are counted when the buffer is refilled.
    int64_t bufferOffset_ = 0;
    uint32_t wordPhase_ = 0;
    int32_t peekedCount_ = 0;
    int32_t zeroFillCount_ = 0;
    TAbDfBitCursor cursor_;
    std::array<uint8_t, kBufferSize> buffer_{};
};

inline void TAbDfInBitStream::RefillWord(TAbDfBitCursor& cursor) {
    static_assert(std::endian::native == std::endian::little);
    uint64_t word;
    std::memcpy(&word, cursor.next, sizeof word);
    cursor.bitBuffer |= word << cursor.bitsHeld;
    cursor.next += (63 - cursor.bitsHeld) >> 3;
    cursor.bitsHeld |= 56;
}

}  // namespace orvik
