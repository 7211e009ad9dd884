// Failures of the archive writer: a value the classic (32-bit) format cannot
// hold, or the deflater refusing its input.
#pragma once

#include "platform/Exceptions.h"

namespace orvik {

class EZipWriteError : public Exception {
    using Exception::Exception;
};

}  // namespace orvik
