#include "decompress/LegacyInput.h"

#include "decompress/DecodeError.h"

#include <algorithm>

namespace orvik {

TAbLegacyInput::TAbLegacyInput(TStream* source, TAbZDecoder* decoder, int64_t compressedSize)
    : source_(source), decoder_(decoder), compressedSize_(compressedSize), inputLeft_(compressedSize) {}

// Loads whole bytes while they fit; a new block is read only when the bits
// asked for are not there yet, so nothing is read ahead of need.
void TAbLegacyInput::Fill(int n) {
    while (held_ <= 56) {
        if (next_ == count_ && (held_ >= n || !ReadBlock()))
            return;
        bits_ |= static_cast<uint64_t>(block_[next_++]) << held_;
        held_ += 8;
    }
}

bool TAbLegacyInput::ReadBlock() {
    if (inputLeft_ <= 0 || sourceShort_)
        return false;
    const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(kBlockSize, inputLeft_));
    const int32_t got = source_->Read(block_, wanted);
    if (got <= 0) {
        sourceShort_ = true;
        return false;
    }
    if (decoder_)
        decoder_->DecipherBlock(block_, got);
    inputLeft_ -= got;
    next_ = 0;
    count_ = got;
    return true;
}

void TAbLegacyInput::RunOut() {
    if (sourceShort_)
        throw EDecodeError(TDecodeErrorKind::ReadError, u"the compressed data ends early");
    ended_ = true;
    bits_ = 0;
    held_ = 0;
}

}  // namespace orvik
