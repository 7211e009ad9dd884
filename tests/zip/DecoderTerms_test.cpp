// The decoders' methods and failures as the archive names them: the texts a
// user sees are the archive's, whatever the decoder said.
#include "archive/AbExcept.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

// Unlike the header's CompressionMethod, DecoderMethodOf does not reduce 0x0108 to its low byte,
// so that number is refused.
TEST(DecoderTerms, EveryZipMethodNumberMapsOrIsRefused) {
    const std::pair<uint16_t, std::optional<TCompressionMethod>> cases[] = {
        {0, TCompressionMethod::Stored},
        {1, TCompressionMethod::Shrunk},
        {2, TCompressionMethod::ReducedFactor1},
        {3, TCompressionMethod::ReducedFactor2},
        {4, TCompressionMethod::ReducedFactor3},
        {5, TCompressionMethod::ReducedFactor4},
        {6, TCompressionMethod::Imploded},
        {7, std::nullopt},
        {8, TCompressionMethod::Deflated},
        {9, TCompressionMethod::Deflate64},
        {12, std::nullopt},
        {14, std::nullopt},
        {93, std::nullopt},
        {0x0108, std::nullopt},
    };
    // An empty optional means the number is refused; the number is streamed into the failure
    // message so it is clear which one broke.
    for (const auto& [number, method] : cases)
        EXPECT_EQ(method, DecoderMethodOf(number)) << number;
}

TEST(DecoderTerms, FailuresBecomeTheArchiveErrors) {
    struct TCase {
        TDecodeErrorKind kind;
        bool inflating;
        TAbFailureKind failure;
        int32_t number;
        std::u16string text;
    };
    const std::u16string inflate =
        u"Zarnok inflate error, possibly a corrupted compressed stream. (Internal cause: why)";
    // When inflating, every kind becomes fkOther with the inflate text wrapping the decoder's
    // message; otherwise InvalidData keeps the decoder's own text with number 0, and the other
    // kinds take the archive's number and text.
    const TCase cases[] = {
        {TDecodeErrorKind::InvalidData, true, TAbFailureKind::fkOther, 0, inflate},
        {TDecodeErrorKind::ReadError, true, TAbFailureKind::fkOther, 0, inflate},
        {TDecodeErrorKind::InvalidData, false, TAbFailureKind::fkArchiveError, 0, u"why"},
        {TDecodeErrorKind::ReadError, false, TAbFailureKind::fkArchiveError, AbReadError, u"Error reading archive"},
        {TDecodeErrorKind::Abort, false, TAbFailureKind::fkArchiveError, AbUserAbort, u"Process aborted by user"},
        {TDecodeErrorKind::WrongPassword, false, TAbFailureKind::fkArchiveError, AbInvalidPassword,
         ArchiveMessageText(AbInvalidPassword)},
    };
    // Each case expects RaiseArchiveError to throw; the checks live inside the catch.
    for (const TCase& c : cases) {
        try {
            RaiseArchiveError(EDecodeError(c.kind, u"why", 17), c.inflating);
        } catch (const std::exception& error) {
            const TAbFailure failure = ClassifyException(error);
            EXPECT_EQ(c.failure, failure.Kind) << static_cast<int>(c.kind) << c.inflating;
            EXPECT_EQ(c.number, failure.ErrorNumber) << static_cast<int>(c.kind) << c.inflating;
            // The thrown error must derive from Exception, otherwise the reference dynamic_cast
            // throws std::bad_cast.
            EXPECT_EQ(c.text, dynamic_cast<const Exception&>(error).Message());
        }
    }
}

}  // namespace
}  // namespace orvik
