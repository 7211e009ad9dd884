// The run-time library's exception kinds. Every failure in the program is one
// of these (or derives from one); callers tell them apart with dynamic_cast.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace orvik {

// Base of every error: owns its message (UTF-16, as shown to the user).
class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    ~Exception() override;

    const std::u16string& Message() const noexcept { return message_; }
    void SetMessage(std::u16string message);
    // UTF-8 copy of Message(), for logs and test output.
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// An OS input/output failure; carries the OS error code.
class EInOutError : public Exception {
public:
    EInOutError(std::u16string message, int32_t errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    int32_t ErrorCode;
};

// Stream-filer family: EFOpenError, EFCreateError, EReadError, EWriteError.
// One line per class that only passes its message on.
// clang-format off
class EFilerError : public Exception { using Exception::Exception; };
class EStreamError : public EFilerError { using EFilerError::EFilerError; };
class EFOpenError : public EStreamError { using EStreamError::EStreamError; };
class EFCreateError : public EStreamError { using EStreamError::EStreamError; };
// clang-format on
// "Stream read error" unless a message is given.
class EReadError : public EFilerError {
public:
    EReadError();
    using EFilerError::EFilerError;
};
// "Stream write error" unless a message is given.
class EWriteError : public EFilerError {
public:
    EWriteError();
    using EFilerError::EFilerError;
};

// A failed OS call that is not a file transfer; carries the OS error code.
class EOSError : public Exception {
public:
    EOSError(std::u16string message, uint32_t errorCode) : Exception(std::move(message)), ErrorCode(errorCode) {}
    uint32_t ErrorCode;
};

// clang-format off
// A list index out of range ("List index out of bounds (%d)").
class EListError : public Exception { using Exception::Exception; };
class EInvalidOperation : public Exception { using Exception::Exception; };
// A registry value of an unexpected type.
class ERegistryException : public Exception { using Exception::Exception; };
// clang-format on

// A broken internal assumption (misuse by calling code); the message is the
// assertion text followed by the source location.
class EAssertionFailed : public Exception {
public:
    EAssertionFailed(std::u16string assertionText, const char* file, int line);
    std::u16string AssertionText;
};

// Raises EOSError for the given OS error code with the OS's description
// ("System Error.  Code: %d.\r\n%s").
[[noreturn]] void RaiseLastOSError(uint32_t errorCode);

}  // namespace orvik

// Checks an internal assumption; raises EAssertionFailed with `text`.
#define ORVIK_ASSERT(condition, text)                                    \
    do {                                                                 \
        if (!(condition))                                                \
            throw ::orvik::EAssertionFailed((text), __FILE__, __LINE__); \
    } while (0)
