// Inflate: decodes one Deflate (RFC 1951) or Deflate64 stream.
#pragma once

#include "decompress/AbDfBase.h"
#include "decompress/DecodeError.h"
#include "platform/Stream.h"

#include <cstdint>

namespace orvik {

// Decodes from the source's current position into the destination and
// returns the CRC-32 of the bytes written, or 0 when the progress callback
// asked to stop. The options select Deflate64 and decryption. Afterwards the
// source stands just after the last compressed byte consumed. Malformed
// data raises EDecodeError (invalid data, or a read error when the input
// ends early) with the input offset reached; a wrong passphrase raises it
// (wrong password) before anything is written.
uint32_t Inflate(TStream* source, TStream* destination, const TAbDeflateHelper& helper);

}  // namespace orvik
