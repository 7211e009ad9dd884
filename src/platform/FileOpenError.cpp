#include "platform/FileOpenError.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik {

void RaiseFileOpenError(const std::u16string& fileName, bool create, uint32_t errorCode) {
    // The name as the host shows it: a POSIX path on Linux.
    const std::u16string name = FromUtf8(ToHostPath(ExpandFileName(fileName)));
    const std::u16string reason = SysErrorMessage(errorCode);
    if (create)
        throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {name, reason}));
    throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {name, reason}));
}

}  // namespace orvik
