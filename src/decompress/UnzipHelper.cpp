#include "decompress/UnzipHelper.h"

#include "archive/AbExcept.h"

namespace orvik {

TAbUnzipHelper::TAbUnzipHelper(TStream* input, TAbZDecoder* decoder, TStream* destination)
    : source_(input), decoder_(decoder), destination_(destination) {}

uint32_t TAbUnzipHelper::DecodeAll() {
    output_.emplace(destination_, UncompressedSize, OnStepProgress);
    int64_t inputLeft = CompressedSize;
    if (decoder_) {
        decoder_->CheckEncryptionHeader();
        inputLeft -= kAbZipEncryptionHeaderSize;
    }
    input_.emplace(source_, decoder_, inputLeft);
    try {
        DecodeMethod();
    } catch (...) {
        // What was decoded up to the failure still reaches the destination.
        output_->FlushOutput();
        throw;
    }
    output_->FlushOutput();
    return output_->Checksum();
}

void TAbUnzipHelper::DecodeMethod() {
    switch (Method) {
        case 1:
            return UnshrinkData();
        case 2:
        case 3:
        case 4:
        case 5:
            return UnreduceData();
        case 6:
            return ExplodeData();
        default:
            throw EAbZipInvalidMethod();
    }
}

}  // namespace orvik
