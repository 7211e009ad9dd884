// Round trips against zlib's deflate: every level and strategy over the
// sample kinds, flush points, short reads, read-ahead return, and damaged
// streams that must fail cleanly.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "platform/Stream.h"
#include "tests/support/cpu_paths.h"
#include "tests/support/crc32.h"
#include "tests/support/deflate_writer.h"
#include "tests/support/sample_data.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace orvik {
namespace {

class InflateZlib : public test::TOnBothCpuPaths {};

using test::Crc32Of;
using test::InflateString;
using test::MakeSample;
using test::TSampleKind;

// Raw deflate of `data`; with flushEvery > 0 a full flush (an empty stored
// block and a reset history) after every that many bytes.
std::string ZlibDeflate(const std::string& data, int level, int strategy, size_t flushEvery = 0) {
    // Window bits of -15 give a raw stream with no zlib header or trailer.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, level, Z_DEFLATED, -15, 9, strategy), Z_OK);
    // Room beyond deflateBound, which counts no flushes, for the empty stored block each full
    // flush adds.
    std::string out(deflateBound(&stream, data.size()) + 64 + data.size() / 100, '\0');
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    size_t offset = 0;
    do {
        // Without flushEvery the whole input goes in one call; empty input gives a zero piece that
        // is finished at once.
        const size_t piece = flushEvery > 0 ? std::min(flushEvery, data.size() - offset) : data.size();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + offset));
        stream.avail_in = static_cast<uInt>(piece);
        offset += piece;
        // Every piece except the last ends in a full flush, which must return Z_OK; the last
        // finishes the stream.
        const int flush = offset >= data.size() ? Z_FINISH : Z_FULL_FLUSH;
        EXPECT_EQ(deflate(&stream, flush), flush == Z_FINISH ? Z_STREAM_END : Z_OK);
    } while (offset < data.size());
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A source that hands out at most a few bytes per read.
class TTrickleStream : public TMemoryStream {
public:
    // The allowed count cycles 1, 2, … 7, 1, so reads end at shifting offsets within the stream.
    int32_t Read(void* buffer, int32_t count) override {
        step_ = step_ % 7 + 1;
        return TMemoryStream::Read(buffer, std::min(count, step_));
    }

private:
    int32_t step_ = 0;
};

const TSampleKind kKinds[] = {TSampleKind::skText, TSampleKind::skExecutable, TSampleKind::skRepetitive,
                              TSampleKind::skIncompressible};

// Level 0 and the Huffman-only, RLE and fixed strategies make zlib emit stored, literal-only,
// distance-1 and fixed-code blocks, and each CRC is checked against zlib's own crc32.
TEST_P(InflateZlib, EveryLevelAndStrategyRoundTrips) {
    for (TSampleKind kind : kKinds) {
        const std::string data = MakeSample(kind, 300 * 1024, 7);
        for (int level : {0, 1, 6, 9}) {
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED}) {
                const auto result = InflateString(ZlibDeflate(data, level, strategy));
                ASSERT_EQ(result.output.size(), data.size()) << int(kind) << " " << level << " " << strategy;
                EXPECT_TRUE(result.output == data) << int(kind) << " " << level << " " << strategy;
                EXPECT_EQ(result.crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()));
            }
        }
    }
}

TEST_P(InflateZlib, SeveralMegabytesWithFlushPoints) {
    std::string data;
    for (TSampleKind kind : kKinds)
        data += MakeSample(kind, 1024 * 1024, 3);
    // One pass without flushes, one with a few flushes and one with a flush every 777 bytes.
    for (size_t flushEvery : {size_t{0}, size_t{100000}, size_t{777}}) {
        const auto result = InflateString(ZlibDeflate(data, 6, Z_DEFAULT_STRATEGY, flushEvery));
        EXPECT_TRUE(result.output == data) << flushEvery;
        EXPECT_EQ(result.crc, Crc32Of(data));
    }
}

// Trailing bytes follow the stream, so a decoder that kept bytes it read ahead would leave the
// source past compressed.size().
TEST_P(InflateZlib, ShortReadsGiveTheSameOutputAndStopAfterTheStream) {
    const std::string data = MakeSample(TSampleKind::skText, 200 * 1024, 5);
    for (int level : {0, 6}) {
        const std::string compressed = ZlibDeflate(data, level, Z_DEFAULT_STRATEGY);
        TTrickleStream source;
        const std::string trailer = "TRAILING BYTES";
        source.WriteBuffer(compressed.data(), static_cast<int32_t>(compressed.size()));
        source.WriteBuffer(trailer.data(), static_cast<int32_t>(trailer.size()));
        source.SetPosition(0);
        TMemoryStream destination;
        EXPECT_EQ(Inflate(&source, &destination, TAbDeflateHelper()), Crc32Of(data));
        EXPECT_EQ(destination.Data().size(), data.size());
        EXPECT_EQ(source.Position(), static_cast<int64_t>(compressed.size()));
    }
}

TEST_P(InflateZlib, SourceStandsAfterTheStreamAtEveryLength) {
    // Streams of many lengths (every remainder modulo the word and buffer
    // sizes) followed by other data.
    for (size_t size = 0; size < 40000; size += 997) {
        const std::string data = MakeSample(TSampleKind::skExecutable, size, static_cast<uint32_t>(size));
        const std::string compressed = ZlibDeflate(data, 9, Z_DEFAULT_STRATEGY);
        TMemoryStream source;
        source.WriteBuffer("PREFIX", 6);
        source.WriteBuffer(compressed.data(), static_cast<int32_t>(compressed.size()));
        // Four signature bytes and " next record" make the 16 bytes written.
        source.WriteBuffer("\x50\x4b\x01\x02 next record", 16);
        source.SetPosition(6);
        TMemoryStream destination;
        EXPECT_EQ(Inflate(&source, &destination, TAbDeflateHelper()), Crc32Of(data)) << size;
        EXPECT_EQ(source.Position(), static_cast<int64_t>(6 + compressed.size())) << size;
    }
}

// Each damaged stream is tried as Deflate and as Deflate64, giving 3000 attempts. Any exception
// other than EDecodeError fails the test, and some damage still decodes, so only more than 1000
// failures are required.
TEST_P(InflateZlib, DamagedStreamsFailCleanly) {
    const std::string data = MakeSample(TSampleKind::skText, 20000, 11) + MakeSample(TSampleKind::skRepetitive, 20000);
    const std::string compressed = ZlibDeflate(data, 6, Z_DEFAULT_STRATEGY);
    uint32_t seed = 12345;
    int failures = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        std::string damaged = compressed;
        seed = seed * 1103515245 + 12345;
        if (trial % 3 == 0) {
            // The remainder is less than the size, so every cut-down stream is shorter than the
            // original.
            damaged.resize((seed >> 8) % damaged.size());
        } else {
            for (int flips = 1 + trial % 4; flips > 0; --flips) {
                seed = seed * 1103515245 + 12345;
                // Each flip toggles one random bit of one random byte.
                damaged[(seed >> 8) % damaged.size()] ^= static_cast<char>(1 << (seed % 8));
            }
        }
        for (bool deflate64 : {false, true}) {
            try {
                InflateString(damaged, deflate64);
            } catch (const EDecodeError&) {
                ++failures;
            }
        }
    }
    EXPECT_GT(failures, 1000);
}

ORVIK_ON_BOTH_CPU_PATHS(InflateZlib);

}  // namespace
}  // namespace orvik
