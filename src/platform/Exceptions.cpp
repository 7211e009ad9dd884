/*
 * Builds the exception messages. Each message is stored as UTF-16 with a UTF-8 copy beside it, so
 * what() can return a pointer without converting.
 */
#include "platform/Exceptions.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik {

Exception::Exception(std::u16string message) { SetMessage(std::move(message)); }

Exception::~Exception() = default;

void Exception::SetMessage(std::u16string message) {
    message_ = std::move(message);
    // The copy is remade on every change, so what() always matches Message().
    utf8_ = ToUtf8(message_);
}

EReadError::EReadError() : EFilerError(u"Stream read error") {}

EWriteError::EWriteError() : EFilerError(u"Stream write error") {}

EAssertionFailed::EAssertionFailed(std::u16string assertionText, const char* file, int line)
    : Exception(Format(u"%s (%s, line %d)", {assertionText, FromUtf8(file), line})),
      AssertionText(std::move(assertionText)) {}

void RaiseLastOSError(uint32_t errorCode) {
    // The message holds both the numeric code and the OS's text for it.
    throw EOSError(Format(u"System Error.  Code: %d.\r\n%s", {errorCode, SysErrorMessage(errorCode)}), errorCode);
}

}  // namespace orvik
