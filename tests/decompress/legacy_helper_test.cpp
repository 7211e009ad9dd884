// The legacy decoder around its methods: progress, aborts, short input and
// methods it does not take.
#include "decompress/DecodeError.h"
#include "tests/support/bit_writer.h"
#include "tests/support/crc32.h"
#include "tests/support/legacy_decode.h"

#include <gtest/gtest.h>

namespace orvik::test {
namespace {

// Reduced data whose bytes are all sent as plain 8-bit characters.
std::string PlainReduced(const std::string& text) {
    TBitWriter writer;
    // One 6-bit zero for each possible preceding byte leaves every follower set empty, so the
    // decoder reads each later byte as 8 plain bits. The 256 counts take 1536 bits, which is 192
    // whole bytes, so the text starts on a byte boundary.
    for (int set = 0; set < 256; ++set)
        writer.Bits(0, 6);
    for (char c : text)
        writer.Bits(static_cast<uint8_t>(c), 8);
    return writer.Bytes();
}

// Cycles through the 23 letters from 'a' to 'w': index 22 gives 'w' and index 23 starts again at
// 'a'.
std::string Text(size_t size) {
    std::string text;
    for (size_t i = 0; i < size; ++i)
        text.push_back(static_cast<char>('a' + i % 23));
    return text;
}

class LegacyHelper : public ::testing::Test {
protected:
    // Loads data into the shared input stream and rewinds it so the helper reads from its first
    // byte. The compressed size is passed apart from data so a test can claim more bytes than
    // exist. Returns what DecodeAll returns, which the tests compare with the CRC-32 of the text.
    uint32_t Decode(TCompressionMethod method, const std::string& data, int64_t compressedSize, int64_t size) {
        input.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
        input.SetPosition(0);
        TAbUnzipHelper helper(&input, decoder, &output);
        helper.Method = method;
        helper.CompressedSize = compressedSize;
        helper.UncompressedSize = size;
        helper.OnStepProgress = onProgress;
        return helper.DecodeAll();
    }
    TMemoryStream input, output;
    TAbZDecoder* decoder = nullptr;
    TDecodeProgress onProgress;
};

TEST_F(LegacyHelper, ReportsEachPercentageOnceAndEndsAt100) {
    const std::string text = Text(100000);
    std::vector<int> seen;
    onProgress = [&seen](uint8_t percent, bool&) { seen.push_back(percent); };
    const std::string data = PlainReduced(text);
    EXPECT_EQ(Decode(TCompressionMethod::ReducedFactor1, data, static_cast<int64_t>(data.size()), 100000),
              Crc32Of(text));
    // The values fit one report per 32768 output bytes, truncated to whole percent: 32768 of
    // 100000 gives 32, 65536 gives 65 and 98304 gives 98, and the end of the data adds 100.
    EXPECT_EQ(seen, (std::vector<int>{32, 65, 98, 100}));
}

TEST_F(LegacyHelper, AbortFromProgressKeepsWhatWasWritten) {
    // Asks to stop at the first report, so the output keeps only the bytes written before that
    // report.
    onProgress = [](uint8_t, bool& abort) { abort = true; };
    const std::string data = PlainReduced(Text(100000));
    try {
        Decode(TCompressionMethod::ReducedFactor1, data, static_cast<int64_t>(data.size()), 100000);
        FAIL() << "went on after an abort";
    } catch (const EDecodeError& e) {
        EXPECT_EQ(e.Kind, TDecodeErrorKind::Abort);
    }
    EXPECT_EQ(output.Data().size(), 32768u);
}

TEST_F(LegacyHelper, ArchiveEndingBeforeTheCompressedSizeIsAReadError) {
    const std::string data = PlainReduced(Text(5000));
    try {
        // Claims 100 compressed bytes and 1000 output bytes more than exist, so input runs out
        // right after the 5000th byte; the error's offset is where the real data ends.
        Decode(TCompressionMethod::ReducedFactor1, data, static_cast<int64_t>(data.size()) + 100, 6000);
        FAIL() << "read past the end of the archive";
    } catch (const EDecodeError& e) {
        EXPECT_EQ(e.Kind, TDecodeErrorKind::ReadError);
        EXPECT_EQ(e.Offset, static_cast<int64_t>(data.size()));
    }
    EXPECT_EQ(output.Data().size(), 5000u);
}

TEST_F(LegacyHelper, TakesOnlyTheLegacyMethods) {
    for (TCompressionMethod method :
         {TCompressionMethod::Stored, TCompressionMethod::Deflated, TCompressionMethod::Deflate64}) {
        // Each non-legacy method is refused both by the static check and by DecodeAll; 14 is the
        // length of the sample data.
        EXPECT_FALSE(TAbUnzipHelper::Decodes(method)) << int(method);
        EXPECT_THROW(Decode(method, "some data here", 14, 10), EAssertionFailed);
    }
}

}  // namespace
}  // namespace orvik::test
