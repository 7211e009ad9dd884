/*
 * Checks the archive message table and the error types built on it. The table must list each code
 * once, in a fixed order, with non-empty text, and ArchiveMessageText looks a code up and returns
 * an empty string for codes that are not in it. Each numbered error kind takes its message from
 * the row of its own number, and a wrapped exception's message is appended to that text.
 * ClassifyException turns any caught std::exception into a failure kind and number. The error
 * tests go through the same lookup, so a renumbered row fails both groups.
 */
#include "archive/AbExcept.h"
#include "archive/AbConst.h"

#include <gtest/gtest.h>

#include <set>

namespace orvik {
namespace {

// The expected order is not strictly ascending: 38 comes before 37. Codes such as 3, 5, 6, 15 and
// 39 are absent, so any change to the row order or to the set of codes fails at the first row that
// differs.
TEST(MessageTable, HoldsEveryCodeOnceInTheStatedOrder) {
    std::vector<int32_t> expected;
    // Appends every code from `from` to `to` inclusive; for example, range(7, 14) adds the eight
    // codes 7 through 14.
    auto range = [&](int32_t from, int32_t to) {
        for (int32_t code = from; code <= to; ++code)
            expected.push_back(code);
    };
    expected.push_back(1);
    expected.push_back(2);
    expected.push_back(4);
    range(7, 14);
    range(16, 36);
    expected.push_back(38);
    expected.push_back(37);
    range(40, 43);
    range(50, 64);
    range(80, 84);
    range(100, 142);
    range(150, 155);
    range(250, 264);
    range(290, 291);
    range(310, 316);
    range(400, 402);
    expected.push_back(513);
    // This is a fatal assertion, so the loop below never indexes past the end of expected when the
    // sizes differ.
    ASSERT_EQ(expected.size(), AbStrRes.size());
    std::set<int32_t> seen;
    for (size_t i = 0; i < AbStrRes.size(); ++i) {
        EXPECT_EQ(expected[i], AbStrRes[i].Code) << "row " << i;
        // The second member of the insert result is false when the code is already in the set, so
        // duplicates are caught whatever their position.
        EXPECT_TRUE(seen.insert(AbStrRes[i].Code).second);
        EXPECT_NE(std::u16string(AbStrRes[i].Text), u"") << "code " << AbStrRes[i].Code;
    }
}

// Lookup goes by code, not by row, so the swapped rows 37 and 38 still resolve. Codes 0, 39 and
// 999 have no row and give empty text. Placeholders such as %d and %2.0f%% are returned verbatim.
TEST(MessageTable, LooksUpTextsByCode) {
    const std::pair<int32_t, std::u16string> cases[] = {
        {2, u"Cannot extract file - unsupported compression method"},
        {10, u"Archive is busy - cannot process new requests"},
        {28, u"Invalid file - not a PKZip file"},
        {37, u"Insert span number %d of the spanned file set"},
        {38, u"Error creating Log File"},
        {32, u"Specify spanned image file # "},
        {116, u"Compression Ratio: %2.0f%%"},
        {310, u" added "},
        {513, u"Unhandled Entity"},
        {0, u""},
        {39, u""},
        {999, u""},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(text, ArchiveMessageText(code)) << "code " << code;
}

// Default-constructs the error and checks its number and table text. The non-empty check stops a
// missing row from passing because both sides are empty.
template <typename Error>
void ExpectNumbered(int32_t number) {
    Error error;
    EXPECT_EQ(number, error.ErrorNumber);
    EXPECT_EQ(ArchiveMessageText(number), error.Message());
    EXPECT_NE(u"", error.Message());
}

// The numbers follow no table order; for example, EAbZipVersion carries 1, the first row.
TEST(ArchiveErrors, NumberedKindsCarryTheirRow) {
    ExpectNumbered<EAbBadStream>(21);
    ExpectNumbered<EAbFileNotFound>(25);
    ExpectNumbered<EAbNoArchive>(27);
    ExpectNumbered<EAbUserAbort>(9);
    ExpectNumbered<EAbNoSuchDirectory>(19);
    ExpectNumbered<EAbSpanningNotSupported>(36);
    ExpectNumbered<EAbZipBadSpanStream>(13);
    ExpectNumbered<EAbZipBadCRC>(23);
    ExpectNumbered<EAbZipInvalid>(28);
    ExpectNumbered<EAbZipInvalidMethod>(2);
    ExpectNumbered<EAbZipInvalidPassword>(4);
    ExpectNumbered<EAbZipStreamFull>(18);
    ExpectNumbered<EAbZipVersion>(1);
    ExpectNumbered<EAbReadError>(29);
}

// Wrapping appends the cause's message after a CRLF to the text of row 21 and keeps a pointer to
// the very cause object. Kinds with no row, such as EAbFileTooLarge and a free-text EAbException,
// report number 0.
TEST(ArchiveErrors, ComposedTexts) {
    const Exception cause(u"x");
    const EAbBadStream wrapping(cause);
    EXPECT_EQ(u"Invalid Stream\r\nx", wrapping.Message());
    EXPECT_EQ(21, wrapping.ErrorNumber);
    EXPECT_EQ(&cause, wrapping.WrappedException);
    EXPECT_EQ(nullptr, EAbBadStream().WrappedException);

    const EAbFileTooLarge tooLarge;
    EXPECT_EQ(u"File size is too big for archive type", tooLarge.Message());
    EXPECT_EQ(0, tooLarge.ErrorNumber);
    EXPECT_EQ(0, EAbException(u"free text").ErrorNumber);
    EXPECT_EQ(u"Zarnok inflate error, possibly a corrupted compressed stream. (Internal cause: bad block)",
              EAbInflateError(u"bad block").Message());
}

// Each case throws from its lambda and passes the caught exception to ClassifyException. Only
// EAbZipBadCRC (23) and EInOutError (5) yield a nonzero number. EOSError's 5 is dropped,
// EAbInflateError maps to fkOther, and read and write errors share fkFilerError with EFilerError.
TEST(ClassifyException, MapsEveryKind) {
    struct Case {
        const char* what;
        TAbFailure failure;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"bad CRC", {TAbFailureKind::fkArchiveError, 23}, [] { throw EAbZipBadCRC(); }},
        {"too large", {TAbFailureKind::fkArchiveError, 0}, [] { throw EAbFileTooLarge(); }},
        {"plain archive error", {TAbFailureKind::fkArchiveError, 0}, [] { throw EAbException(u"e"); }},
        {"inflate", {TAbFailureKind::fkOther, 0}, [] { throw EAbInflateError(u"cause"); }},
        {"file create", {TAbFailureKind::fkFileCreateError, 0}, [] { throw EFCreateError(u"c"); }},
        {"file open", {TAbFailureKind::fkFileOpenError, 0}, [] { throw EFOpenError(u"o"); }},
        {"in/out", {TAbFailureKind::fkInOutError, 5}, [] { throw EInOutError(u"io", 5); }},
        {"read", {TAbFailureKind::fkFilerError, 0}, [] { throw EReadError(); }},
        {"write", {TAbFailureKind::fkFilerError, 0}, [] { throw EWriteError(); }},
        {"filer", {TAbFailureKind::fkFilerError, 0}, [] { throw EFilerError(u"f"); }},
        {"OS", {TAbFailureKind::fkOther, 0}, [] { throw EOSError(u"os", 5); }},
        {"std", {TAbFailureKind::fkOther, 0}, [] { throw std::runtime_error("r"); }},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            // This is reached only if raise returns without throwing, and it ends the test.
            FAIL() << c.what;
        } catch (const std::exception& error) {
            const TAbFailure failure = ClassifyException(error);
            EXPECT_EQ(c.failure.Kind, failure.Kind) << c.what;
            EXPECT_EQ(c.failure.ErrorNumber, failure.ErrorNumber) << c.what;
        }
    }
}

}  // namespace
}  // namespace orvik
