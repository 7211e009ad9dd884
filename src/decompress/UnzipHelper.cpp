#include "decompress/UnzipHelper.h"

#include "archive/AbExcept.h"

namespace orvik {

TAbUnzipHelper::TAbUnzipHelper(TStream* input, TAbZDecoder* decoder, TStream* destination)
    : source_(input), decoder_(decoder), destination_(destination) {}

uint32_t TAbUnzipHelper::DecodeAll() {
    const auto decodeMethod = DecoderOfMethod();
    output_.emplace(destination_, UncompressedSize, OnStepProgress);
    int64_t inputLeft = CompressedSize;
    if (decoder_)
        inputLeft -= kAbZipEncryptionHeaderSize;
    input_.emplace(source_, decoder_, inputLeft);
    try {
        (this->*decodeMethod)();
    } catch (...) {
        // What was decoded up to the failure still reaches the destination.
        output_->FlushOutput();
        throw;
    }
    output_->FlushOutput();
    return output_->Checksum();
}

bool TAbUnzipHelper::Decodes(uint8_t method) {
    return method == kZipMethodShrunk || (method >= kZipMethodReducedFactor1 && method <= kZipMethodReducedFactor4) ||
           method == kZipMethodImploded;
}

TAbUnzipHelper::TDecodeMethod TAbUnzipHelper::DecoderOfMethod() const {
    switch (Method) {
    case kZipMethodShrunk: return &TAbUnzipHelper::UnshrinkData;
    case kZipMethodReducedFactor1:
    case kZipMethodReducedFactor1 + 1:
    case kZipMethodReducedFactor1 + 2:
    case kZipMethodReducedFactor4: return &TAbUnzipHelper::UnreduceData;
    case kZipMethodImploded: return &TAbUnzipHelper::ExplodeData;
    default: throw EAbZipInvalidMethod();
    }
}

}  // namespace orvik
