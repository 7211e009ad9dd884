// Encrypted entries: the password comes from the archive or from the
// need-password event, within the archive's retries.
#include "archive/AbExcept.h"
#include "decompress/AbUnzPrc.h"
#include "platform/FileSystem.h"
#include "support/bit_writer.h"
#include "support/extract_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvik::testing {
namespace {

using ziptest::EntrySpec;
using ziptest::ToBytes;
using ziptest::ZipBuilder;

// The entry named "stored" carries the given text unchanged as its data.
EntrySpec StoredEntry(const std::string& content) {
    EntrySpec entry;
    entry.name = "stored";
    entry.data = ToBytes(content);
    return entry;
}

// Each letter is written as a 9-bit code carrying its byte value, with method 1. WithContent
// supplies the entry's details for the letters themselves.
EntrySpec ShrunkEntry(const std::string& letters) {
    TBitWriter writer;
    for (char c : letters)
        writer.Bits(static_cast<uint8_t>(c), 9);
    EntrySpec entry = WithContent({}, letters);
    entry.name = "shrunk";
    entry.method = 1;
    entry.data = ToBytes(writer.Bytes());
    return entry;
}

// Stored, deflated and shrunk: the three ways an encrypted entry is read.
class ExtractEncrypted : public ::testing::TestWithParam<int> {
protected:
    // The parameter picks entry 0 (stored), 1 (deflated) or 2 (shrunk), each encrypted with
    // "right". expected_ is indexed by the same parameter.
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
        // The lambda captures a copy of the answers. asked_ counts every call, and once the list
        // runs out each answer is "wrong".
        archive_->OnNeedPassword = [this, answers](std::string& password) {
            password = asked_ < static_cast<int>(answers.size()) ? answers[asked_] : "wrong";
            ++asked_;
        };
    }
    // Returns "" after checking the output on success, or the exception text on failure. On
    // failure no output file may remain.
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
    int asked_ = 0;
};

// With the right archive password, the event is never raised.
TEST_P(ExtractEncrypted, UsesTheArchivePassword) {
    archive_->Password = "right";
    EXPECT_EQ(Extract(), "");
    EXPECT_EQ(asked_, 0);
}

// The first answer fails and the second verifies, so there are exactly two calls.
TEST_P(ExtractEncrypted, AsksUntilAPasswordVerifies) {
    Answer({"first", "right"});
    EXPECT_EQ(Extract(), "");
    EXPECT_EQ(asked_, 2);
}

TEST_P(ExtractEncrypted, GivesUpAfterThePasswordRetries) {
    Answer({});
    EXPECT_EQ(Extract(), "Cannot extract file - invalid password");
    // Stored and deflated data count the first answer among the retries; the
    // legacy decoder tries the archive's (empty) password first.
    EXPECT_EQ(asked_, GetParam() == 2 ? 2 : 3);
}

// There is no event handler, so the wrong password alone fails with the same message.
TEST_P(ExtractEncrypted, WrongPasswordWithoutEventFails) {
    archive_->Password = "wrong";
    EXPECT_EQ(Extract(), "Cannot extract file - invalid password");
}

INSTANTIATE_TEST_SUITE_P(StoredDeflatedShrunk, ExtractEncrypted, ::testing::Values(0, 1, 2));

// With neither a password nor an event, both the stored and the deflated entry raise
// EAbZipInvalidPassword and leave no output file.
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
            EXPECT_EQ(e.Message(), u"Cannot extract file - invalid password");
        }
        EXPECT_FALSE(FileExists(fixture.Output()));
    }
}

// Opened afresh for each entry, because an empty answer raises EAbUserAbort and leaves the archive
// stUnusable.
TEST(ExtractEncryptedData, EmptyAnswerDuringARetryIsAnAbort) {
    TExtractFixture fixture;
    ZipBuilder builder;
    builder.Add(Encrypted(StoredEntry("data"), "pw")).Add(Encrypted(DeflatedEntry("d", "data"), "pw"));
    for (int i = 0; i < 2; ++i) {
        TAbZipArchive& archive = fixture.Open(builder);
        archive.Password = "wrong";
        archive.OnNeedPassword = [](std::string& password) { password.clear(); };
        EXPECT_THROW(ExtractEntryToFile(archive, fixture.Item(i), fixture.Output()), EAbUserAbort) << i;
        EXPECT_EQ(archive.State, TAbArchiveState::stUnusable) << i;
    }
}

// Bit 3 is set, so verification uses the high byte of time 0x9A00.
TEST(ExtractEncryptedData, DataDescriptorEntryVerifiesAgainstItsTime) {
    TExtractFixture fixture;
    EntrySpec entry = StoredEntry("described");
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
}  // namespace orvik::testing
