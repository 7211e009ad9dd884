// Failures of the archive writer: a name the format cannot hold, data that
// outgrew the header written for it, or the deflater refusing its input.
#pragma once

#include "platform/Exceptions.h"

namespace orvik {

class EZipWriteError : public Exception {
    using Exception::Exception;
};

}  // namespace orvik
