// A package that cannot be built as asked; the message says why (one
// problem per line when several were found).
#pragma once

#include "platform/Exceptions.h"

namespace orvik::pack {

class EPackError : public Exception {
    using Exception::Exception;
};

}  // namespace orvik::pack
