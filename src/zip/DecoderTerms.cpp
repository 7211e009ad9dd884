// The decoders' methods and failures in the archive's terms.
#include "zip/EntryData.h"

#include "archive/AbExcept.h"

namespace orvik {

// Only the listed zip method numbers have a decoder method. Any other number gives nullopt, which
// the caller must handle.
std::optional<TCompressionMethod> DecoderMethodOf(uint16_t zipMethod) {
    switch (zipMethod) {
    case kZipMethodStored: return TCompressionMethod::Stored;
    case kZipMethodShrunk: return TCompressionMethod::Shrunk;
    case kZipMethodReducedFactor1: return TCompressionMethod::ReducedFactor1;
    case kZipMethodReducedFactor2: return TCompressionMethod::ReducedFactor2;
    case kZipMethodReducedFactor3: return TCompressionMethod::ReducedFactor3;
    case kZipMethodReducedFactor4: return TCompressionMethod::ReducedFactor4;
    case kZipMethodImploded: return TCompressionMethod::Imploded;
    case kZipMethodDeflated: return TCompressionMethod::Deflated;
    case kZipMethodDeflate64: return TCompressionMethod::Deflate64;
    default: return std::nullopt;
    }
}

// An Abort always becomes EAbUserAbort, whether or not the decoder was inflating. Any other
// failure while inflating becomes EAbInflateError, carrying the decoder's message.
void RaiseArchiveError(const EDecodeError& error, bool inflating) {
    // Inflate's failures keep their own unnumbered text.
    if (inflating && error.Kind != TDecodeErrorKind::Abort)
        throw EAbInflateError(error.Message());
    switch (error.Kind) {
    case TDecodeErrorKind::Abort: throw EAbUserAbort();
    case TDecodeErrorKind::ReadError: throw EAbReadError();
    case TDecodeErrorKind::WrongPassword: throw EAbZipInvalidPassword();
    // InvalidData, and any kind not listed here, leaves the switch and is raised as a plain
    // EAbException with the decoder's message.
    case TDecodeErrorKind::InvalidData: break;
    }
    throw EAbException(error.Message());
}

}  // namespace orvik
