// Compressed input of the legacy decoders: read (and decrypted) 4 KiB at a
// time, served as bits, least significant bit of each byte first.
#pragma once

#include "decompress/AbZipCry.h"
#include "platform/Stream.h"

#include <cstdint>

namespace orvik {

class TAbLegacyInput {
public:
    // Reads at most `compressedSize` bytes from the source, passing every
    // block through the decoder when there is one.
    TAbLegacyInput(TStream* source, TAbZDecoder* decoder, int64_t compressedSize);

    // The next n bits (n at most 16) without consuming them; bits past the
    // end of the input read as 0.
    uint32_t PeekBits(int n) {
        if (held_ < n)
            Fill(n);
        return static_cast<uint32_t>(bits_) & ((1u << n) - 1);
    }
    // Consumes n bits. Consuming bits the input does not have sets the end
    // flag, or raises a read error when the source ran short.
    void DropBits(int n) {
        if (held_ < n)
            return RunOut();
        bits_ >>= n;
        held_ -= n;
    }
    uint32_t TakeBits(int n) {
        const uint32_t value = PeekBits(n);
        DropBits(n);
        return value;
    }
    // Set once a read asked for bits beyond the compressed data.
    bool AtEnd() const { return ended_; }
    // Bytes of the compressed data consumed (a partly used byte counts).
    int64_t ConsumedBytes() const { return compressedSize_ - inputLeft_ - (count_ - next_) - held_ / 8; }

private:
    static constexpr int32_t kBlockSize = 4096;

    void Fill(int n);
    bool ReadBlock();
    void RunOut();

    TStream* source_;
    TAbZDecoder* decoder_;
    int64_t compressedSize_;
    int64_t inputLeft_;
    uint8_t block_[kBlockSize];
    int32_t next_ = 0;
    int32_t count_ = 0;
    uint64_t bits_ = 0;
    int held_ = 0;
    bool ended_ = false;
    bool sourceShort_ = false;
};

}  // namespace orvik
