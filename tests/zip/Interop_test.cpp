// Loads every archive of the interop fixtures (made by independent tools)
// and compares the directory with what the manifest says this reader reads.
#include "zip/AbZipTyp.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "support/zip_builder.h"
#include "zip/ReaderManifest.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

std::u16string FixtureFolder() {
    std::string folder = ORVIK_SHARED_DIR;
    folder.append("/fixtures/interop/");
    return FromHostPath(folder);
}

void ExpectDirectory(const TAbZipArchive& archive, const test::ReaderArchive& expected) {
    ASSERT_EQ(expected.entryCount, archive.ItemCount());
    ASSERT_EQ(expected.entries.size(), static_cast<size_t>(archive.ItemCount()));
    // Names are decoded by code pages 1252 and 437 (the manifest's choice).
    const bool westernPages = AnsiCodePage() == 1252 && OemCodePage() == 437;
    for (int i = 0; i < archive.ItemCount(); ++i) {
        const TAbZipItem* item = archive.ZipItemAt(i);
        const test::ReaderEntry& entry = expected.entries[static_cast<size_t>(i)];
        SCOPED_TRACE(::testing::Message() << "entry " << i << " " << entry.readerName);
        EXPECT_EQ(entry.nameBytes, item->RawFileName());
        if (westernPages) {
            EXPECT_EQ(entry.readerName, ToUtf8(item->GetStoredName()));
        }
        EXPECT_EQ(entry.method, item->CompressionMethod());
        EXPECT_EQ(entry.size, item->GetUnpackedSize());
        EXPECT_EQ(entry.crc32, item->GetCrc());
        EXPECT_EQ(entry.isFolder, item->IsFolder);
        EXPECT_EQ(entry.encrypted, item->GetIsEncrypted());
        EXPECT_EQ(entry.readerHost, item->VersionMadeBy() >> 8);
        EXPECT_EQ(entry.readerVersionNeeded, item->VersionNeededToExtract());
    }
}

TEST(Interop, EveryFixtureLoadsAsTheManifestSays) {
    const std::u16string folder = FixtureFolder();
    if (!FileExists(folder + u"manifest.json"))
        GTEST_SKIP() << "no interop fixtures";
    const ziptest::Bytes json = ziptest::ReadFileBytes(folder + u"manifest.json");
    const auto archives = test::ParseReaderManifest(std::string(json.begin(), json.end()));
    ASSERT_FALSE(archives.empty());
    int opened = 0, refused = 0;
    for (const test::ReaderArchive& expected : archives) {
        SCOPED_TRACE(expected.archive);
        TAbZipArchive archive(folder + FromUtf8(expected.archive), fmOpenRead | fmShareDenyNone);
        try {
            archive.Load();
        } catch (const Exception& error) {
            EXPECT_FALSE(expected.opens) << ToUtf8(error.Message());
            EXPECT_EQ(expected.openError, ToUtf8(error.Message()));
            ++refused;
            continue;
        }
        EXPECT_TRUE(expected.opens) << "opened an archive the reader refuses";
        ExpectDirectory(archive, expected);
        ++opened;
    }
    EXPECT_EQ(static_cast<int>(archives.size()), opened + refused);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvik
