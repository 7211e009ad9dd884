// Loads every archive of the interop fixtures (made by independent tools)
// and compares the directory with what the manifest says this reader reads.
#include "zip/AbZipTyp.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/interop_manifest.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

void ExpectDirectory(const TAbZipArchive& archive, const test::TInteropArchive& expected) {
    ASSERT_EQ(expected.ReaderEntryCount, archive.ItemCount());
    ASSERT_EQ(expected.Entries.size(), static_cast<size_t>(archive.ItemCount()));
    // Names are decoded by code pages 1252 and 437 (the manifest's choice).
    const bool westernPages = AnsiCodePage() == 1252 && OemCodePage() == 437;
    for (int i = 0; i < archive.ItemCount(); ++i) {
        const TAbZipItem* item = archive.ZipItemAt(i);
        const test::TInteropEntry& entry = expected.Entries[static_cast<size_t>(i)];
        SCOPED_TRACE(::testing::Message() << "entry " << i << " " << entry.ReaderName);
        EXPECT_EQ(entry.NameBytes, item->RawFileName());
        // The manifest predates the UTF-8 flag's use: a flagged name is its
        // own bytes read as UTF-8.
        if (item->GeneralPurposeBitFlag() & kZipFlagUtf8) {
            EXPECT_EQ(entry.NameBytes, ToUtf8(item->GetStoredName()));
        } else if (westernPages) {
            EXPECT_EQ(entry.ReaderName, ToUtf8(item->GetStoredName()));
        }
        EXPECT_EQ(entry.Method, item->CompressionMethod());
        EXPECT_EQ(entry.Size, item->GetUnpackedSize());
        EXPECT_EQ(entry.Crc32, item->GetCrc());
        EXPECT_EQ(entry.IsFolder, item->IsFolder);
        EXPECT_EQ(entry.Encrypted, item->GetIsEncrypted());
        EXPECT_EQ(entry.ReaderHost, item->VersionMadeBy() >> 8);
        EXPECT_EQ(entry.ReaderVersionNeeded, item->VersionNeededToExtract());
    }
}

TEST(Interop, EveryFixtureLoadsAsTheManifestSays) {
    const std::u16string folder = test::InteropFolder();
    if (folder.empty())
        GTEST_SKIP() << "no interop fixtures";
    const auto archives = test::LoadInteropManifest(folder);
    ASSERT_FALSE(archives.empty());
    int opened = 0, refused = 0;
    for (const test::TInteropArchive& expected : archives) {
        SCOPED_TRACE(expected.Archive);
        TAbZipArchive archive(folder + FromUtf8(expected.Archive), fmOpenRead | fmShareDenyNone);
        try {
            archive.Load();
        } catch (const Exception& error) {
            EXPECT_FALSE(expected.ReaderOpens) << ToUtf8(error.Message());
            EXPECT_EQ(expected.ReaderOpenError.value_or("(opens)"), ToUtf8(error.Message()));
            ++refused;
            continue;
        }
        EXPECT_TRUE(expected.ReaderOpens) << "opened an archive the reader refuses";
        ExpectDirectory(archive, expected);
        ++opened;
    }
    EXPECT_EQ(static_cast<int>(archives.size()), opened + refused);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvik
