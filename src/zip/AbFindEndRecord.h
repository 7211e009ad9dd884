// The backward search for the end of central directory record, which finds
// an archive wherever it ends in a file, also behind an executable stub.
#pragma once

#include "platform/Stream.h"

#include <cstdint>

namespace orvik {

// Position of the end record's signature, with the stream left there; -1
// when there is none. A span stream is switched to pass-through mode (and
// switched back when the whole stream held no record).
int64_t FindEndRecord(TStream& stream);

}  // namespace orvik
