// Traditional zip decryption against data encrypted by Info-ZIP zip 3.0.
#include "archive/AbExcept.h"
#include "decompress/AbDfCryS.h"
#include "decompress/AbZipCry.h"
#include "tests/support/bit_writer.h"
#include "tests/support/crc32.h"
#include "tests/support/legacy_decode.h"
#include "tests/support/zip_crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace orvik::test {
namespace {

// "zip -0 -P secret" of hello.txt: header and data of a stored entry with
// general-purpose bit 3, so the check byte is the high byte of the local
// header's time (0x28C4), not of the CRC-32 (0x38C6C034).
const std::string kPlain = "Hello, traditional encryption!\n";
// Encrypted header and data in hex, converted to bytes by FromHex.
const std::string kEncryptedHex =
    "080a47e967ff2aee106591a16aab9e83ace0b9ae301a7a812b9eccfc9d8abc88ff6811486b58ecaccb1048";
constexpr uint32_t kTimeCheckWord = 0x28C4u << 16;
constexpr uint32_t kCrc = 0x38C6C034;

// Reads two hex digits per output byte, so the input length must be even.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

class Decryption : public ::testing::Test {
protected:
    // The trailing record after the encrypted bytes stays unread unless a reader overshoots the
    // data.
    Decryption() {
        const std::string bytes = FromHex(kEncryptedHex) + "trailing record";
        source.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        source.SetPosition(0);
    }
    // Reads pieces of at most `piece` bytes, never asking beyond the plain text's length.
    std::string ReadAll(TStream& stream, int32_t piece) {
        std::string out;
        char buffer[64];
        while (out.size() < kPlain.size()) {
            const int32_t got =
                stream.Read(buffer, std::min<int32_t>(piece, static_cast<int32_t>(kPlain.size() - out.size())));
            out.append(buffer, static_cast<size_t>(got));
        }
        return out;
    }
    TMemoryStream source;
};

// CheckHeader consumes exactly the 12-byte header, and later reads decrypt the same way whatever
// the piece size.
TEST_F(Decryption, StreamDecryptsWhatInfoZipEncrypted) {
    for (int32_t piece : {1, 7, 64}) {
        source.SetPosition(0);
        TAbDfDecryptStream stream(&source, kTimeCheckWord, "secret");
        ASSERT_TRUE(stream.CheckHeader());
        EXPECT_EQ(source.Position(), 12);
        EXPECT_EQ(ReadAll(stream, piece), kPlain) << "pieces of " << piece;
    }
}

// A case-differing password, or the right one checked against the CRC, fails the check and leaves
// the stream not ready. The source is back at 0, so a new stream can retry on it.
TEST_F(Decryption, FailedCheckLeavesTheSourceAtTheHeader) {
    const std::pair<const char*, uint32_t> wrong[] = {{"Secret", kTimeCheckWord}, {"secret", kCrc}};
    for (const auto& [password, checkWord] : wrong) {
        TAbDfDecryptStream stream(&source, checkWord, password);
        EXPECT_FALSE(stream.CheckHeader()) << password;
        EXPECT_FALSE(stream.Ready());
        EXPECT_EQ(source.Position(), 0);
    }
    TAbDfDecryptStream retry(&source, kTimeCheckWord, "secret");
    EXPECT_TRUE(retry.CheckHeader());
}

// Reading or writing before CheckHeader, checking with an empty password, and decoding with an
// unprimed engine all raise EAssertionFailed.
TEST_F(Decryption, StreamRefusesMisuse) {
    TAbDfDecryptStream stream(&source, kTimeCheckWord, "secret");
    char buffer[4];
    EXPECT_THROW(stream.Read(buffer, 4), EAssertionFailed);
    EXPECT_THROW(stream.Write(buffer, 4), EAssertionFailed);
    TAbDfDecryptStream nameless(&source, kTimeCheckWord, "");
    EXPECT_THROW(nameless.CheckHeader(), EAssertionFailed);
    TAbZipDecryptEngine engine;
    EXPECT_THROW(engine.Decode(buffer, 4), EAssertionFailed);
}

// With fewer than 12 header bytes available, CheckHeader throws EReadError instead of returning
// false.
TEST_F(Decryption, ShortHeaderIsAReadError) {
    TMemoryStream shortSource;
    shortSource.WriteBuffer("12345", 5);
    shortSource.SetPosition(0);
    TAbDfDecryptStream stream(&shortSource, kTimeCheckWord, "secret");
    EXPECT_THROW(stream.CheckHeader(), EReadError);
}

// A failed try leaves the source where the header starts, so each password sees the same bytes.
// Success leaves it at 12, and DecipherBlock decrypts in place.
TEST_F(Decryption, DecoderChecksEachPasswordAgainstTheSameHeader) {
    TAbZDecoder decoder(kTimeCheckWord, &source);
    EXPECT_FALSE(decoder.TryPassword("wrong"));
    EXPECT_FALSE(decoder.TryPassword(""));
    ASSERT_TRUE(decoder.TryPassword("secret"));
    EXPECT_EQ(source.Position(), 12);
    std::string data(kPlain.size(), '\0');
    source.ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
    decoder.DecipherBlock(data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(data, kPlain);
}

// Builds reduced data as 256 empty follower sets of 6 bits each, then one 8-bit literal per plain
// byte. The data is encrypted with the CRC's high byte as check byte, then decoded through the
// bound decoder, whose result is the CRC of the output.
TEST(EncryptedLegacyData, IsDecryptedBlockByBlockAfterItsHeader) {
    // Reduced data of 5000 plain bytes spans two 4 KiB input blocks.
    std::string plain;
    TBitWriter writer;
    for (int set = 0; set < 256; ++set)
        writer.Bits(0, 6);  // no follower sets
    for (int i = 0; i < 5000; ++i) {
        const auto byte = static_cast<uint8_t>(i % 97 == 0 ? 'x' : 'a' + i % 26);
        writer.Bits(byte, 8);
        plain.push_back(static_cast<char>(byte));
    }
    const uint32_t crc = Crc32Of(plain);
    const std::string data = ZipCryptoEncrypt("pass", static_cast<uint8_t>(crc >> 24), writer.Bytes());
    TMemoryStream input;
    input.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
    input.SetPosition(0);
    TAbZDecoder bound(crc, &input);
    ASSERT_TRUE(bound.TryPassword("pass"));
    TMemoryStream output;
    TAbUnzipHelper helper(&input, &bound, &output);
    helper.Method = TCompressionMethod::ReducedFactor1;
    helper.CompressedSize = static_cast<int64_t>(data.size());
    helper.UncompressedSize = static_cast<int64_t>(plain.size());
    EXPECT_EQ(helper.DecodeAll(), crc);
    EXPECT_EQ(std::string(output.Data().begin(), output.Data().end()), plain);
}

}  // namespace
}  // namespace orvik::test
