/*
 * Drains the ring's unwritten bytes to the destination, adding each to the CRC on the way, then
 * reports progress. EmitByte in the header calls FlushOutput every 32 KiB and again at the entry's
 * last byte.
 */
#include "decompress/LegacyOutput.h"

#include "decompress/AbDfBase.h"
#include "decompress/DecodeError.h"
#include "platform/Percent.h"

#include <algorithm>
#include <cstdint>

namespace orvik {

TAbLegacyOutput::TAbLegacyOutput(TStream* destination, int64_t uncompressedSize, TDecodeProgress onProgress)
    : destination_(destination),
      uncompressedSize_(uncompressedSize),
      onProgress_(std::move(onProgress)),
      ring_(kRingSize, 0) {}

void TAbLegacyOutput::FlushOutput() {
    if (total_ > flushed_) {
        // The pending bytes may wrap past the ring's end and are then written in two pieces:
        // flushed_ 49152 with 32768 pending gives end 81920, so 49152..65536 and then 0..16384.
        const int64_t start = flushed_ & kRingMask;
        const int64_t end = start + (total_ - flushed_);
        if (end <= kRingSize) {
            WritePiece(start, end);
        } else {
            WritePiece(start, kRingSize);
            WritePiece(0, end - kRingSize);
        }
        flushed_ = total_;
    }
    ReportProgress();
}

void TAbLegacyOutput::WritePiece(int64_t from, int64_t to) {
    const auto count = static_cast<int32_t>(to - from);
    UpdateCrc32(crc_, &ring_[from], count);
    destination_->WriteBuffer(&ring_[from], count);
}

void TAbLegacyOutput::ReportProgress() {
    // Entries of 2 GiB and more are scaled into the 32-bit range.
    int64_t done = total_;
    int64_t size = uncompressedSize_;
    // Halving both values keeps their ratio: a 5 GiB entry is halved twice, to about 1.25 GiB.
    for (; size > INT32_MAX; size >>= 1)
        done >>= 1;
    const uint8_t percent = PercentOf(static_cast<int32_t>(std::min(done, size)), static_cast<int32_t>(size));
    // An unchanged percentage is not reported; since lastPercent_ starts at 0, a 0% is never
    // reported.
    if (percent == lastPercent_ || !onProgress_)
        return;
    lastPercent_ = percent;
    bool stop = false;
    onProgress_(percent, stop);
    // The abort is raised only after the flushed bytes are written.
    if (stop)
        throw EDecodeError(TDecodeErrorKind::Abort, u"stopped by the progress receiver");
}

}  // namespace orvik
