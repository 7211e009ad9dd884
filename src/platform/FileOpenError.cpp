#include "platform/FileOpenError.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik {

void RaiseFileOpenError(const std::u16string& fileName, bool create, uint32_t errorCode) {
    const std::u16string name = ExpandFileName(fileName);
    const std::u16string reason = SysErrorMessage(errorCode);
    if (create)
        throw EFCreateError(Format(u"Cannot create file \"%s\". %s", {name, reason}));
    throw EFOpenError(Format(u"Cannot open file \"%s\". %s", {name, reason}));
}

}  // namespace orvik
