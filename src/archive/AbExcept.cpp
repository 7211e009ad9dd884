/*
 * Builds the archive error objects. Numbered errors take their text from the message table and
 * record the number, while errors built from plain text keep ErrorNumber 0. ClassifyException
 * reduces any std::exception to a failure kind and number by trying dynamic casts in a fixed
 * order, from the archive's own errors down to the platform's filer errors.
 */
#include "archive/AbExcept.h"

#include "archive/AbConst.h"
#include "platform/Text.h"

namespace orvik {

EAbException::EAbException(std::u16string message) : Exception(std::move(message)) {}

EAbException::EAbException(Numbered message)
    : Exception(ArchiveMessageText(message.number)), ErrorNumber(message.number) {}

EAbBadStream::EAbBadStream() : EAbException(Numbered{AbBadStream}) {}

EAbBadStream::EAbBadStream(const Exception& cause)
    : EAbException(ArchiveMessageText(AbBadStream) + u"\r\n" + cause.Message()), WrappedException(&cause) {
    // Set after construction, because the text constructor used here leaves ErrorNumber at 0.
    ErrorNumber = AbBadStream;
}

EAbInflateError::EAbInflateError(const std::u16string& cause)
    : Exception(u"Zarnok inflate error, possibly a corrupted compressed stream. (Internal cause: " + cause + u")") {}

EAbFileTooLarge::EAbFileTooLarge() : EAbException(u"File size is too big for archive type") {}

TAbFailure ClassifyException(const std::exception& error) {
    // Archive errors are tested first, so every EAbException subclass, numbered or not, reports
    // fkArchiveError.
    if (auto* archiveError = dynamic_cast<const EAbException*>(&error))
        return {TAbFailureKind::fkArchiveError, archiveError->ErrorNumber};
    if (auto* ioError = dynamic_cast<const EInOutError*>(&error))
        return {TAbFailureKind::fkInOutError, ioError->ErrorCode};
    // The platform derives its open and create errors from the filer error;
    // they keep kinds of their own, so they are tested first.
    if (dynamic_cast<const EFOpenError*>(&error))
        return {TAbFailureKind::fkFileOpenError, 0};
    if (dynamic_cast<const EFCreateError*>(&error))
        return {TAbFailureKind::fkFileCreateError, 0};
    if (dynamic_cast<const EFilerError*>(&error))
        return {TAbFailureKind::fkFilerError, 0};
    return {TAbFailureKind::fkOther, 0};
}

}  // namespace orvik
