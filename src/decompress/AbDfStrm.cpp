/*
 * Serves a compressed stream through a 64-bit bit buffer in cursor_, filled from a 16 KiB byte
 * buffer. FillBits tops the bit buffer up to 56 bits, one whole-word load at a time when 8 bytes
 * are at hand and a byte at a time otherwise. It calls FillBuffer when the byte buffer runs dry.
 * Reads, peeks and discards take the low bits. ReadBuffer copies stored bytes straight from the
 * byte buffer, and Release seeks the source back over what was loaded but not consumed.
 */
#include "decompress/AbDfStrm.h"

#include "platform/Percent.h"

#include <algorithm>

namespace orvik {

namespace {

[[noreturn]] void RaiseInputEnded(const char16_t* caller) {
    throw EDecodeError(TDecodeErrorKind::ReadError,
                       u"no more compressed data in stream [TAbDfInBitStream." + std::u16string(caller) + u"]");
}

uint32_t LowBits(uint64_t bits, int32_t count) { return static_cast<uint32_t>(bits & ((uint64_t{1} << count) - 1)); }

}  // namespace

TAbDfInBitStream::TAbDfInBitStream(TStream* source, int64_t expectedSize, TDecodeProgress onProgress)
    : source_(source), expectedSize_(expectedSize), onProgress_(std::move(onProgress)) {
    ORVIK_ASSERT(source != nullptr, u"TAbDfInBitStream.Create: Cannot create a bit stream wrapping a nil stream");
    cursor_.next = cursor_.end = buffer_.data();
}

bool TAbDfInBitStream::FillBuffer() {
    ORVIK_ASSERT(cursor_.next == cursor_.end, u"TAbDfInBitStream.ibsFillBuffer: the buffer should be almost empty");
    // The source is read in whole buffers of words counted from the last
    // byte-wise read; the bytes of an unfinished word move to the front.
    const int64_t endOffset = bufferOffset_ + (cursor_.end - buffer_.data());
    // kept is how far the end lies past the last word boundary, counted from wordPhase_. For
    // example, end offset 16386 with phase 0 keeps 2 bytes, so buffer_[0] sits at offset 16384;
    // next points past the kept bytes, which are already in the bit buffer.
    const int32_t kept = static_cast<int32_t>((endOffset - wordPhase_) & 3);
    std::memmove(buffer_.data(), cursor_.end - kept, kept);
    bufferOffset_ = endOffset - kept;
    cursor_.next = buffer_.data() + kept;
    const int32_t bytesRead = source_->Read(buffer_.data() + kept, kBufferSize - kept);
    cursor_.end = cursor_.next + bytesRead;
    // With nothing read and no partial word the input is used up and false is returned; a partial
    // word is padded instead, and zeroFillCount_ lets Release leave that padding out of its seek.
    if (bytesRead == 0) {
        if (kept == 0)
            return false;
        // The last word is completed with zero bits.
        zeroFillCount_ = 4 - kept;
        std::fill(buffer_.begin() + kept, buffer_.begin() + 4, 0);
        cursor_.end = buffer_.data() + 4;
    }
    ReportProgress(bytesRead);
    return true;
}

void TAbDfInBitStream::ReportProgress(int32_t bytesRead) {
    // A stop request from the receiver aborts decoding with an exception.
    if (!onProgress_ || expectedSize_ <= 0)
        return;
    bytesRead_ += bytesRead;
    // The reader runs ahead of the compressed data into whatever follows it.
    bool stop = false;
    onProgress_(NearestPercentOf(bytesRead_, expectedSize_), stop);
    if (stop)
        throw EDecodeError(TDecodeErrorKind::Abort, u"stopped by the progress receiver");
}

void TAbDfInBitStream::FillBits() {
    TAbDfBitCursor& cursor = cursor_;
    // Returns short of 56 bits only when the input is used up; the shortage surfaces later in
    // Consume. A whole-word refill from 10 held bits advances next by 6 bytes and leaves 58 bits
    // held.
    while (cursor.bitsHeld < 56) {
        if (cursor.next == cursor.end && !FillBuffer())
            return;
        if (CanRefillWord(cursor)) {
            RefillWord(cursor);
            return;
        }
        cursor.bitBuffer |= static_cast<uint64_t>(*cursor.next++) << cursor.bitsHeld;
        cursor.bitsHeld += 8;
    }
}

void TAbDfInBitStream::Consume(uint32_t count, const char16_t* caller) {
    // Input that ended is reported here rather than by FillBits, so a peek near the end still
    // succeeds.
    if (cursor_.bitsHeld < count)
        RaiseInputEnded(caller);
    cursor_.bitBuffer >>= count;
    cursor_.bitsHeld -= count;
}

uint32_t TAbDfInBitStream::ReadBit() {
    if (cursor_.bitsHeld == 0)
        FillBits();
    const auto bit = static_cast<uint32_t>(cursor_.bitBuffer & 1);
    Consume(1, u"ReadBit");
    return bit;
}

uint32_t TAbDfInBitStream::ReadBits(int32_t count) {
    if (count < 1 || count > 16)
        throw EDecodeError(TDecodeErrorKind::InvalidData,
                           u"count of bits must be between 1 and 16 inclusive [TAbDfInBitStream.ReadBits]");
    if (cursor_.bitsHeld < static_cast<uint32_t>(count))
        FillBits();
    const uint32_t value = LowBits(cursor_.bitBuffer, count);
    Consume(count, u"ReadBits");
    return value;
}

uint32_t TAbDfInBitStream::PeekBits(int32_t count) {
    ORVIK_ASSERT(count >= 1 && count <= 32,
                 u"TAbDfInBitStream.PeekBits: count of bits must be between 1 and 32 inclusive");
    if (cursor_.bitsHeld < static_cast<uint32_t>(count))
        FillBits();
    // Recorded so DiscardBits cannot take more than was looked at; DiscardBits clears it, so every
    // discard needs its own peek.
    peekedCount_ = count;
    return LowBits(cursor_.bitBuffer, count);
}

void TAbDfInBitStream::DiscardBits(int32_t count) {
    if (count < 1 || count > 32)
        throw EDecodeError(TDecodeErrorKind::InvalidData,
                           u"count of bits must be between 1 and 32 inclusive [TAbDfInBitStream.DiscardBits]");
    ORVIK_ASSERT(count <= peekedCount_, u"TAbDfInBitStream.DiscardBits: discarding more bits than peeked");
    peekedCount_ = 0;
    Consume(count, u"DiscardBits");
}

void TAbDfInBitStream::SkipToByteBoundary() {
    // Bits are loaded in whole bytes, so the partly used byte is the bottom bitsHeld % 8 bits:
    // with 19 held, 3 go and two whole bytes stay.
    const uint32_t partial = cursor_.bitsHeld % 8;
    cursor_.bitBuffer >>= partial;
    cursor_.bitsHeld -= partial;
}

int64_t TAbDfInBitStream::ConsumedBytes() const {
    // Whole bytes still held are given back; a partly used byte stays counted because the division
    // drops it.
    return bufferOffset_ + (cursor_.next - buffer_.data()) - cursor_.bitsHeld / 8;
}

void TAbDfInBitStream::ReadBuffer(void* destination, int32_t count) {
    ORVIK_ASSERT(cursor_.bitsHeld % 8 == 0,
                 u"TAbDfInBitStream.ReadBuffer. cannot read a buffer unless the stream is byte-aligned");
    const int64_t consumed = ConsumedBytes();
    // Whole words keep being counted from the end of a read that goes
    // past the current word.
    const bool leavesWord = count > ((wordPhase_ - consumed) & 3);
    auto* out = static_cast<uint8_t*>(destination);
    int32_t remaining = count;
    for (; remaining > 0 && cursor_.bitsHeld > 0; --remaining) {
        *out++ = static_cast<uint8_t>(cursor_.bitBuffer);
        cursor_.bitBuffer >>= 8;
        cursor_.bitsHeld -= 8;
    }
    if (remaining > 0)
        cursor_.bitBuffer = 0;  // drop bytes loaded ahead: they are copied from the buffer now
    while (remaining > 0) {
        if (cursor_.next == cursor_.end) {
            // Copied byte by byte: no unfinished word to keep.
            wordPhase_ = static_cast<uint32_t>((bufferOffset_ + (cursor_.end - buffer_.data())) & 3);
            if (!FillBuffer())
                RaiseInputEnded(u"ReadBuffer");
        }
        const auto piece = static_cast<int32_t>(std::min<ptrdiff_t>(remaining, cursor_.end - cursor_.next));
        std::memcpy(out, cursor_.next, piece);
        cursor_.next += piece;
        out += piece;
        remaining -= piece;
    }
    if (leavesWord)
        wordPhase_ = static_cast<uint32_t>((consumed + count) & 3);
}

void TAbDfInBitStream::Release() {
    // Unconsumed bytes are those still in the byte buffer plus whole bytes in the bit buffer.
    // Padding from FillBuffer never came from the source, so zeroFillCount_ moves the seek forward
    // again.
    const int64_t unconsumed = (cursor_.end - cursor_.next) + cursor_.bitsHeld / 8;
    source_->Seek(source_->Position() + zeroFillCount_ - unconsumed, TSeekOrigin::soBeginning);
}

}  // namespace orvik
