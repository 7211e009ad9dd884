/*
 * Builds zip entries for extraction tests and a fixture that writes them to an archive in a
 * scratch folder and opens it. The fixture points the temporary-folder variable at a subfolder of
 * that scratch folder, so TemporaryFileCount can find files an extraction leaves behind.
 */
#include "tests/support/extract_fixture.h"

#include "tests/support/crc32.h"
#include "tests/support/whole_file.h"
#include "tests/support/zip_crypto.h"

#include <filesystem>

namespace orvik::test {

test::EntrySpec DeflatedEntry(const std::string& name, const std::string& content) {
    test::EntrySpec entry;
    entry.name = name;
    entry.method = 8;
    // The stored block's length fields hold 16 bits; for 5 bytes of content the block header is 01
    // 05 00 FA FF, where 01 is the final bit with block type 0.
    const auto length = static_cast<uint16_t>(content.size());
    std::string block = {'\x01', static_cast<char>(length), static_cast<char>(length >> 8), static_cast<char>(~length),
                         static_cast<char>(~length >> 8)};
    entry.data = test::ToBytes(block + content);
    // CRC and size describe the plain content, not the coded data.
    return WithContent(entry, content);
}

test::EntrySpec WithContent(test::EntrySpec entry, const std::string& content) {
    entry.crc = test::Crc32Of(test::ToBytes(content));
    entry.uncompressedSize = static_cast<uint32_t>(content.size());
    return entry;
}

test::EntrySpec Encrypted(test::EntrySpec entry, const std::string& password) {
    // Without a CRC already set, the CRC of the data as held is used.
    const uint32_t crc = entry.crc.value_or(test::Crc32Of(entry.data));
    // With general-purpose bit 3 set, the check byte is the high byte of the time; otherwise it is
    // the top byte of the CRC, so 0x12345678 gives 0x12.
    const auto check = static_cast<uint8_t>((entry.flags & 0x0008) ? entry.time >> 8 : crc >> 24);
    entry.crc = crc;
    // The size must come from the plain data, before it is replaced by the encrypted bytes below.
    entry.uncompressedSize = entry.uncompressedSize.value_or(static_cast<uint32_t>(entry.data.size()));
    entry.data = test::ToBytes(ZipCryptoEncrypt(password, check, std::string(entry.data.begin(), entry.data.end())));
    entry.flags |= 0x0001;
    return entry;
}

#ifdef _WIN32
constexpr const char* kTempVariable = "TMP";
#else
constexpr const char* kTempVariable = "TMPDIR";
#endif

// scratch_ is declared before tempFolder_, so the scratch folder exists when the variable is
// pointed at it.
TExtractFixture::TExtractFixture() : tempFolder_(kTempVariable, (scratch_.Host() / "tmp").string()) {
    std::filesystem::create_directory(scratch_.Host() / "tmp");
}

TAbZipArchive& TExtractFixture::Open(const test::ZipBuilder& builder) {
    const std::u16string path = scratch_ / "test.zip";
    // The previous archive is released before its file is rewritten.
    archive_.reset();
    test::WriteWholeFile(path, builder.Build());
    archive_ = std::make_unique<TAbZipArchive>(path, fmOpenRead | fmShareDenyNone);
    archive_->Load();
    return *archive_;
}

std::string TExtractFixture::ReadOutput(const std::string& name) const { return ReadWholeFile(Output(name)); }

int TExtractFixture::TemporaryFileCount() const {
    int count = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(scratch_.Host())) {
        const std::string name = file.path().filename().string();
        const bool inTemporaryFolder = file.path().parent_path() == scratch_.Host() / "tmp";
        // Counts every file directly inside tmp, plus any file anywhere named Orv*.tmp.
        count += inTemporaryFolder || (name.starts_with("Orv") && name.ends_with(".tmp")) ? 1 : 0;
    }
    return count;
}

}  // namespace orvik::test
