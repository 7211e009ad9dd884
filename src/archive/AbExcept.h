// The archive machinery's error kinds. Numbered kinds take their text from
// the message table; ClassifyException turns any error into the pair the
// item-failure event reports.
#pragma once

#include "archive/AbConst.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <exception>
#include <string>

namespace orvik {

class EAbException : public Exception {
public:
    // A fixed or composed text; ErrorNumber stays 0.
    explicit EAbException(std::u16string message);
    int32_t ErrorNumber = 0;

protected:
    // The text of message `number`, with ErrorNumber set to it.
    struct Numbered {
        int32_t number;
    };
    explicit EAbException(Numbered message);
};

#define ORVIK_NUMBERED_ERROR(Name, Base, Code) \
    class Name : public Base {                 \
    public:                                    \
        Name() : Base(Numbered{Code}) {}       \
    }

class EAbBadStream : public EAbException {
public:
    EAbBadStream();
    // Row 21, CR LF, then the cause's text; the cause is not owned.
    explicit EAbBadStream(const Exception& cause);
    const Exception* WrappedException = nullptr;
};

ORVIK_NUMBERED_ERROR(EAbFileNotFound, EAbException, AbFileNotFound);
ORVIK_NUMBERED_ERROR(EAbNoArchive, EAbException, AbNoArchive);
ORVIK_NUMBERED_ERROR(EAbUserAbort, EAbException, AbUserAbort);
ORVIK_NUMBERED_ERROR(EAbNoSuchDirectory, EAbException, AbNoSuchDirectory);
ORVIK_NUMBERED_ERROR(EAbSpanningNotSupported, EAbException, AbSpanningNotSupported);

// Groups the zip kinds; never raised itself.
class EAbZipException : public EAbException {
protected:
    explicit EAbZipException(std::u16string message) : EAbException(std::move(message)) {}
    explicit EAbZipException(Numbered message) : EAbException(message) {}
};

ORVIK_NUMBERED_ERROR(EAbZipBadSpanStream, EAbZipException, AbBadSpanStream);
ORVIK_NUMBERED_ERROR(EAbZipBadCRC, EAbZipException, AbZipBadCRC);
ORVIK_NUMBERED_ERROR(EAbZipInvalid, EAbZipException, AbErrZipInvalid);
ORVIK_NUMBERED_ERROR(EAbZipInvalidMethod, EAbZipException, AbUnknownCompressionMethod);
ORVIK_NUMBERED_ERROR(EAbZipInvalidPassword, EAbZipException, AbInvalidPassword);
ORVIK_NUMBERED_ERROR(EAbZipStreamFull, EAbZipException, AbStreamFull);
ORVIK_NUMBERED_ERROR(EAbZipVersion, EAbZipException, AbZipVersionNeeded);
ORVIK_NUMBERED_ERROR(EAbReadError, EAbZipException, AbReadError);

#undef ORVIK_NUMBERED_ERROR

// Malformed Deflate data: "Zarnok inflate error, possibly a corrupted
// compressed stream. (Internal cause: <cause>)"; not numbered.
class EAbInflateError : public Exception {
public:
    explicit EAbInflateError(const std::u16string& cause);
};

// An entry whose data decodes to more than its declared size; ErrorNumber
// stays 0.
class EAbZipSizeExceeded : public EAbZipException {
public:
    EAbZipSizeExceeded() : EAbZipException(u"Cannot extract file - data longer than the entry's size") {}
};

// An entry whose bytes overlap another entry's; ErrorNumber stays 0.
class EAbZipOverlappingData : public EAbZipException {
public:
    EAbZipOverlappingData()
        : EAbZipException(u"Cannot extract file - its data overlaps another entry's (possible zip bomb)") {}
};

// "File size is too big for archive type"; ErrorNumber stays 0.
class EAbFileTooLarge : public EAbException {
public:
    EAbFileTooLarge();
};

enum class TAbFailureKind : uint8_t {
    fkArchiveError = 0,
    fkInOutError = 1,
    fkFilerError = 2,
    fkFileCreateError = 3,
    fkFileOpenError = 4,
    fkOther = 6,
};

struct TAbFailure {
    TAbFailureKind Kind;
    int32_t ErrorNumber;
};

// Kind and number of an error that ended an item operation.
TAbFailure ClassifyException(const std::exception& error);

}  // namespace orvik
