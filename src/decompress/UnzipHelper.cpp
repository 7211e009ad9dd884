/*
 * Decodes one entry stored with a legacy zip method. DecodeAll picks the member function for
 * Method and builds the output wrapper from the destination, expected size and progress callback.
 * It builds the input wrapper from the source, the optional decoder and a byte budget, then calls
 * the chosen function through a member pointer. The output is flushed on every exit path before
 * the CRC is returned or the error is raised again.
 */
#include "decompress/UnzipHelper.h"

#include "decompress/DecodeError.h"

namespace orvik {

TAbUnzipHelper::TAbUnzipHelper(TStream* input, TAbZDecoder* decoder, TStream* destination)
    : source_(input), decoder_(decoder), destination_(destination) {}

uint32_t TAbUnzipHelper::DecodeAll() {
    const auto decodeMethod = DecoderOfMethod();
    output_.emplace(destination_, UncompressedSize, OnStepProgress);
    int64_t inputLeft = CompressedSize;
    // CompressedSize counts the encryption header, but the stream already stands past it, so that
    // header is taken off the input budget.
    if (decoder_)
        inputLeft -= kAbZipEncryptionHeaderSize;
    input_.emplace(source_, decoder_, inputLeft);
    try {
        (this->*decodeMethod)();
    } catch (const EDecodeError& error) {
        // What was decoded up to the failure still reaches the destination.
        output_->FlushOutput();
        // Raised again with the number of input bytes consumed, so the caller learns where
        // decoding stopped.
        throw EDecodeError(error.Kind, error.Message(), input_->ConsumedBytes());
    } catch (...) {
        output_->FlushOutput();
        throw;
    }
    output_->FlushOutput();
    return output_->Checksum();
}

bool TAbUnzipHelper::Decodes(TCompressionMethod method) {
    // A range test on the enum's order: every value from Shrunk through Imploded counts.
    return method >= TCompressionMethod::Shrunk && method <= TCompressionMethod::Imploded;
}

TAbUnzipHelper::TDecodeMethod TAbUnzipHelper::DecoderOfMethod() const {
    ORVIK_ASSERT(Decodes(Method), u"TAbUnzipHelper: not a method of the legacy decoders");
    switch (Method) {
    case TCompressionMethod::Shrunk: return &TAbUnzipHelper::UnshrinkData;
    case TCompressionMethod::Imploded: return &TAbUnzipHelper::ExplodeData;
    // Any value that passes the assert and is neither Shrunk nor Imploded lies between them and
    // goes to UnreduceData.
    default: return &TAbUnzipHelper::UnreduceData;
    }
}

}  // namespace orvik
