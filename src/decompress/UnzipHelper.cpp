#include "decompress/UnzipHelper.h"

#include "archive/AbExcept.h"

namespace orvik {

TAbUnzipHelper::TAbUnzipHelper(TStream* input, TAbZDecoder* decoder, TStream* destination)
    : source_(input), decoder_(decoder), destination_(destination) {}

uint32_t TAbUnzipHelper::DecodeAll() {
    // An unsupported method is refused before any password is asked for.
    const auto decodeMethod = DecoderOfMethod();
    output_.emplace(destination_, UncompressedSize, OnStepProgress);
    int64_t inputLeft = CompressedSize;
    if (decoder_) {
        decoder_->CheckEncryptionHeader();
        inputLeft -= kAbZipEncryptionHeaderSize;
    }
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

TAbUnzipHelper::TDecodeMethod TAbUnzipHelper::DecoderOfMethod() const {
    switch (Method) {
        case 1:
            return &TAbUnzipHelper::UnshrinkData;
        case 2:
        case 3:
        case 4:
        case 5:
            return &TAbUnzipHelper::UnreduceData;
        case 6:
            return &TAbUnzipHelper::ExplodeData;
        default:
            throw EAbZipInvalidMethod();
    }
}

}  // namespace orvik
