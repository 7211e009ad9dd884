// The decoders' own failures. The archive layers above turn them into their
// numbered errors; the decoders know nothing of archives.
#pragma once

#include "platform/Exceptions.h"

#include <cstdint>
#include <string>

namespace orvik {

enum class TDecodeErrorKind : uint8_t {
    // The progress receiver asked to stop.
    Abort,
    // The compressed data ended before the decoder was done.
    ReadError,
    // The compressed data breaks the method's rules.
    InvalidData,
    // The encryption header does not verify with the password given.
    WrongPassword,
};

class EDecodeError : public Exception {
public:
    // The offset counts the compressed bytes the decoder had taken when it
    // stopped (-1 when it does not know).
    EDecodeError(TDecodeErrorKind kind, std::u16string message, int64_t offset = -1)
        : Exception(std::move(message)), Kind(kind), Offset(offset) {}
    TDecodeErrorKind Kind;
    int64_t Offset;
};

}  // namespace orvik
