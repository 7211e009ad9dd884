// Output of the legacy decoders: a 64 KiB ring that holds both the bytes not
// yet written and the history that back-references copy from. Bytes leave in
// pieces of 32 KiB, checksummed on their way out.
#pragma once

#include "decompress/DecodeProgress.h"
#include "platform/Stream.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvik {

class TAbLegacyOutput {
public:
    TAbLegacyOutput(TStream* destination, int64_t uncompressedSize, TDecodeProgress onProgress);

    void EmitByte(uint8_t value) {
        ring_[total_ & kRingMask] = value;
        ++total_;
        if (total_ - flushed_ == kFlushSize || total_ == uncompressedSize_)
            FlushOutput();
    }
    // The byte `distance` places back (1 = the last byte emitted, at most
    // 32768); positions before the start of the output read as 0.
    uint8_t ByteBack(uint32_t distance) const { return ring_[(total_ - distance) & kRingMask]; }
    void CopyMatch(uint32_t distance, uint32_t length) {
        for (; length > 0; --length)
            EmitByte(ByteBack(distance));
    }
    // Bytes emitted so far.
    int64_t Total() const { return total_; }

    // Writes the pending bytes and reports the percentage when it changed;
    // raises an abort when the progress receiver asks to stop.
    void FlushOutput();
    // CRC-32 of every byte written.
    uint32_t Checksum() const { return ~crc_; }

private:
    static constexpr int64_t kRingSize = 65536;
    static constexpr int64_t kRingMask = kRingSize - 1;
    static constexpr int64_t kFlushSize = 32768;

    void WritePiece(int64_t from, int64_t to);
    void ReportProgress();

    TStream* destination_;
    int64_t uncompressedSize_;
    TDecodeProgress onProgress_;
    // Zero-filled: a back-reference before the start of the output lands on
    // a part of the ring that has not been written yet.
    std::vector<uint8_t> ring_;
    int64_t total_ = 0;
    int64_t flushed_ = 0;
    uint32_t crc_ = 0xFFFFFFFF;
    uint8_t lastPercent_ = 0;
};

}  // namespace orvik
