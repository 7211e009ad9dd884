// Encrypted entries: the password comes from the archive or from the
// need-password event, within the archive's retries.
#include "archive/AbExcept.h"
#include "platform/FileSystem.h"
#include "tests/support/bit_writer.h"
#include "tests/support/extract_fixture.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orvik::test {
namespace {

using test::EntrySpec;
using test::ToBytes;
using test::ZipBuilder;

// Builds an entry whose data is the content's bytes as they are, with the name "stored" and the
// method left at the EntrySpec default.
EntrySpec StoredEntry(const std::string& content) {
    EntrySpec entry;
    entry.name = "stored";
    entry.data = ToBytes(content);
    return entry;
}

// Each letter becomes one 9-bit code; Shrink (method 1) starts with 9-bit codes whose values 0 to
// 255 are literal bytes, so the codes decode back to the letters without using the code table.
EntrySpec ShrunkEntry(const std::string& letters) {
    TBitWriter writer;
    for (char c : letters)
        writer.Bits(static_cast<uint8_t>(c), 9);
    // WithContent supplies the uncompressed letters, and data is then overwritten below with the
    // packed 9-bit codes.
    EntrySpec entry = WithContent({}, letters);
    entry.name = "shrunk";
    entry.method = 1;
    entry.data = ToBytes(writer.Bytes());
    return entry;
}

// Stored, deflated and shrunk: the three ways an encrypted entry is read.
class ExtractEncrypted : public ::testing::TestWithParam<int> {
protected:
    // GetParam() picks entry 0, 1 or 2 and the matching expected_ text, and every variant is
    // encrypted with "right"; archive_ points into fixture_, which must outlive it.
    ExtractEncrypted() {
        const EntrySpec entries[] = {StoredEntry("stored secret"), DeflatedEntry("deflated", "deflated secret"),
                                     ShrunkEntry("shrunk")};
        expected_ = {"stored secret", "deflated secret", "shrunk"};
        ZipBuilder builder;
        builder.Add(Encrypted(entries[GetParam()], "right"));
        archive_ = &fixture_.Open(builder);
    }
    // Answers the need-password event with these passwords in turn.
    void Answer(std::vector<std::string> answers) {
        // Once the list runs out the answer is "wrong" rather than empty, because an empty answer
        // during a retry is an abort; this keeps the retries running until their limit.
        archive_->OnNeedPassword = [this, answers](std::string& password) {
            password = asked_ < static_cast<int>(answers.size()) ? answers[asked_] : "wrong";
            ++asked_;
        };
    }
    // Returns "" after checking the extracted content, or the exception's message after checking
    // that no output file was left behind.
    std::string Extract() {
        try {
            ExtractEntryToFile(*archive_, fixture_.Item(0), fixture_.Output());
            EXPECT_EQ(fixture_.ReadOutput(), expected_[GetParam()]);
            return "";
        } catch (const Exception& e) {
            EXPECT_FALSE(FileExists(fixture_.Output()));
            return e.what();
        }
    }
    TExtractFixture fixture_;
    TAbZipArchive* archive_;
    std::vector<std::string> expected_;
    // Counts every call of the need-password event, including calls past the end of the answer
    // list.
    int asked_ = 0;
};

// The archive's own password verifies, so the event is never raised.
TEST_P(ExtractEncrypted, UsesTheArchivePassword) {
    archive_->Password = "right";
    EXPECT_EQ(Extract(), "");
    EXPECT_EQ(asked_, 0);
}

// "first" fails the check and "right" passes, so the event runs exactly twice.
TEST_P(ExtractEncrypted, AsksUntilAPasswordVerifies) {
    Answer({"first", "right"});
    EXPECT_EQ(Extract(), "");
    EXPECT_EQ(asked_, 2);
}

// Every answer is "wrong", so the event runs three times before extraction gives up; three is the
// archive's retry count.
TEST_P(ExtractEncrypted, GivesUpAfterThePasswordRetries) {
    Answer({});
    EXPECT_EQ(Extract(), "Cannot extract file - invalid password");
    EXPECT_EQ(asked_, 3);
}

// No event is set, so the wrong password fails at once with nothing to ask.
TEST_P(ExtractEncrypted, WrongPasswordWithoutEventFails) {
    archive_->Password = "wrong";
    EXPECT_EQ(Extract(), "Cannot extract file - invalid password");
}

// The values index the entries and expected_ built in the constructor.
INSTANTIATE_TEST_SUITE_P(StoredDeflatedShrunk, ExtractEncrypted, ::testing::Values(0, 1, 2));

// The one password rule, with a check that accepts only "right".
TEST(FindPassword, AsksWithinTheRetriesAndStopsAtAnAbort) {
    // asked counts event calls and checked counts calls of the check; an empty archive password is
    // never checked.
    struct Case {
        const char* what;
        std::string password;                             // the archive's own
        std::optional<std::vector<std::string>> answers;  // none: no event
        std::string error;                                // empty: found
        int asked;
        int checked;
    };
    // Traced for "retries exhausted": "wrong" is checked (1), then "a", "b" and "c" are asked and
    // checked (3 asks, 4 checks), and "right" is never reached; with no password at first the same
    // answers give 3 checks.
    const Case cases[] = {
        {"right at once", "right", std::vector<std::string>{}, "", 0, 1},
        {"right on the second try", "wrong", std::vector<std::string>{"also wrong", "right"}, "", 2, 3},
        {"asked for when the archive has none", "", std::vector<std::string>{"right"}, "", 1, 1},
        {"no password and no event", "", std::nullopt, "Cannot extract file - invalid password", 0, 0},
        {"wrong password and no event", "wrong", std::nullopt, "Cannot extract file - invalid password", 0, 1},
        {"no answer when the archive has none", "", std::vector<std::string>{""},
         "Cannot extract file - invalid password", 1, 0},
        {"event aborts a retry", "wrong", std::vector<std::string>{""}, "Process aborted by user", 1, 1},
        {"retries exhausted", "wrong", std::vector<std::string>{"a", "b", "c", "right"},
         "Cannot extract file - invalid password", 3, 4},
        {"retries exhausted, none at first", "", std::vector<std::string>{"a", "b", "c", "right"},
         "Cannot extract file - invalid password", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExtractFixture fixture;
        TAbZipArchive& archive = fixture.Open(ZipBuilder().Add(StoredEntry("x")));
        archive.Password = c.password;
        int asked = 0;
        if (c.answers) {
            // at() throws if the event is raised more often than the case lists answers.
            archive.OnNeedPassword = [&asked, answers = *c.answers](std::string& password) {
                password = answers.at(asked++);
            };
        }
        int checked = 0;
        std::string error;
        try {
            FindPassword(archive, [&checked](const std::string& password) {
                ++checked;
                return password == "right";
            });
            // On success the password that verified is stored back into archive.Password.
            EXPECT_EQ(archive.Password, "right");
        } catch (const Exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(checked, c.checked);
    }
}

TEST(ExtractEncryptedData, UnsupportedMethodIsRefusedBeforeAskingForAPassword) {
    TExtractFixture fixture;
    EntrySpec entry = StoredEntry("tokenized");
    // Method 7 is one the reader refuses, so the method check must come before any password is
    // asked for.
    entry.method = 7;
    TAbZipArchive& archive = fixture.Open(ZipBuilder().Add(Encrypted(entry, "pw")));
    int asked = 0;
    archive.OnNeedPassword = [&asked](std::string& password) {
        password = "pw";
        ++asked;
    };
    EXPECT_THROW(ExtractEntryToFile(archive, fixture.Item(0), fixture.Output()), EAbZipInvalidMethod);
    EXPECT_EQ(asked, 0);
}

TEST(ExtractEncryptedData, WithoutPasswordOrEventFailsBeforeReadingData) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.Add(Encrypted(StoredEntry("data"), "pw")).Add(Encrypted(DeflatedEntry("d", "data"), "pw"));
    TAbZipArchive& archive = fixture.Open(builder);
    for (int i = 0; i < 2; ++i) {
        try {
            ExtractEntryToFile(archive, fixture.Item(i), fixture.Output());
            ADD_FAILURE() << "extracted without a password";
        } catch (const EAbZipInvalidPassword& e) {
            // Message() returns a UTF-16 string, which is why the expected text is a u"" literal.
            EXPECT_EQ(e.Message(), u"Cannot extract file - invalid password");
        }
        EXPECT_FALSE(FileExists(fixture.Output()));
    }
}

// A failed password check must not touch an output file that already exists: the user's edit
// survives.
TEST(ExtractEncryptedData, WrongPasswordLeavesAnEditedFileAlone) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.Add(Encrypted(DeflatedEntry("d", "original"), "right"));
    TAbZipArchive& archive = fixture.Open(builder);
    archive.Password = "right";
    ExtractEntryToFile(archive, fixture.Item(0), fixture.Output());
    test::WriteWholeFile(fixture.Output(), test::ToBytes("edited by the user"));
    archive.Password = "wrong";
    EXPECT_THROW(ExtractEntryToFile(archive, fixture.Item(0), fixture.Output()), EAbZipInvalidPassword);
    EXPECT_EQ(fixture.ReadOutput(), "edited by the user");
}

TEST(ExtractEncryptedData, EmptyAnswerDuringARetryIsAnAbort) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.Add(Encrypted(StoredEntry("data"), "pw")).Add(Encrypted(DeflatedEntry("d", "data"), "pw"));
    for (int i = 0; i < 2; ++i) {
        // The archive is reopened on each pass because an abort leaves it stUnusable, as the check
        // below shows.
        TAbZipArchive& archive = fixture.Open(builder);
        archive.Password = "wrong";
        archive.OnNeedPassword = [](std::string& password) { password.clear(); };
        EXPECT_THROW(ExtractEntryToFile(archive, fixture.Item(i), fixture.Output()), EAbUserAbort) << i;
        EXPECT_EQ(archive.State, TAbArchiveState::stUnusable) << i;
    }
}

TEST(ExtractEncryptedData, DataDescriptorEntryVerifiesAgainstItsTime) {
    TExtractFixture fixture;
    EntrySpec entry = StoredEntry("described");
    // Bit 3 marks a data descriptor; for such entries the encryption header's check byte is the
    // high byte of the file time (here 0x9A) instead of the CRC.
    entry.flags = 0x0008;
    entry.time = 0x9A00;
    ZipBuilder builder;
    builder.Add(Encrypted(entry, "pw"));
    TAbZipArchive& archive = fixture.Open(builder);
    archive.Password = "pw";
    ExtractEntryToFile(archive, fixture.Item(0), fixture.Output());
    EXPECT_EQ(fixture.ReadOutput(), "described");
}

}  // namespace
}  // namespace orvik::test
