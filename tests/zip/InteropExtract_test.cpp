// Every entry of the archives made by independent tools extracts to the
// content the manifest records, or fails with exactly the message it gives.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"
#include "tests/support/interop_manifest.h"
#include "tests/support/sha256.h"
#include "zip/AbZipTyp.h"
#include "zip/EntryData.h"

#include <gtest/gtest.h>

namespace orvik::test {
namespace {

// The static local parses the manifest once, on first use, and every later call returns the same
// list.
const std::vector<TInteropArchive>& Manifest() {
    static const std::vector<TInteropArchive> manifest = LoadInteropManifest(InteropFolder());
    return manifest;
}

// Only archives the reader opens become extraction cases; the rest are checked by the load test.
std::vector<TInteropArchive> OpeningArchives() {
    std::vector<TInteropArchive> opening;
    for (const TInteropArchive& archive : Manifest())
        if (archive.ReaderOpens)
            opening.push_back(archive);
    return opening;
}

class InteropExtract : public ::testing::TestWithParam<TInteropArchive> {};

TEST_P(InteropExtract, EveryEntryExtractsOrFailsAsTheManifestSays) {
    const TInteropArchive& expected = GetParam();
    TScratchFolder scratch;
    TAbZipArchive archive(InteropFolder() + FromUtf8(expected.Archive), fmOpenRead | fmShareDenyNone);
    archive.Load();
    ASSERT_EQ(archive.ItemCount(), static_cast<int>(expected.Entries.size()));
    for (const TInteropEntry& entry : expected.Entries) {
        SCOPED_TRACE(entry.Name);
        TAbZipItem* item = archive.ZipItemAt(entry.ReaderIndex);
        // An entry with no password in the manifest extracts with an empty one.
        archive.Password = entry.Password.value_or("");
        const std::u16string output = scratch / ("entry-" + std::to_string(entry.ReaderIndex));
        try {
            ExtractEntryToFile(archive, item, output);
            EXPECT_FALSE(entry.ReaderExtractError) << "extracted, expected: " << *entry.ReaderExtractError;
            // A folder entry must not produce a file at the output path.
            if (entry.IsFolder)
                EXPECT_FALSE(FileExists(output));
            else
                EXPECT_EQ(Sha256OfFile(output), entry.Sha256);
        } catch (const Exception& e) {
            // "(no error)" makes any failure the manifest does not expect a mismatch.
            EXPECT_EQ(e.what(), entry.ReaderExtractError.value_or("(no error)"));
            EXPECT_FALSE(FileExists(output));
        }
    }
}

// Test names may hold only letters, digits and underscores, so each other character becomes '_',
// e.g. "a-b.zip" gives "a_b_zip".
INSTANTIATE_TEST_SUITE_P(Manifest, InteropExtract, ::testing::ValuesIn(OpeningArchives()),
                         [](const ::testing::TestParamInfo<TInteropArchive>& info) {
                             std::string name;
                             for (char c : info.param.Archive)
                                 name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
                             return name;
                         });
// Without fixtures the value list is empty, which would otherwise fail as an uninstantiated suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InteropExtract);

TEST(InteropFixtures, ArePresent) {
    if (InteropFolder().empty())
        GTEST_SKIP() << "no interop fixtures in " << ORVIK_SHARED_DIR;
    // Guards against a manifest that loads but yields too few opening archives.
    EXPECT_GT(OpeningArchives().size(), 40u);
}

}  // namespace
}  // namespace orvik::test
