// Inflate and CRC-32 throughput against the references: zlib driven the way
// an extractor drives it (64 KiB output pieces plus its CRC-32) and
// libdeflate in one call. Corpora are made deterministically and compressed
// with zlib's deflate (level 6) at start.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfDec.h"
#include "decompress/DecodeError.h"
#include "platform/Stream.h"
#include "tests/support/sample_data.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orvik::test::TSampleKind;

// Each corpus is 8 MiB (8388608 bytes) of plain data.
constexpr size_t kCorpusSize = 8 * 1024 * 1024;
constexpr size_t kPieceSize = 64 * 1024;

struct TCorpus {
    std::string plain;
    std::string compressed;
};

// Window bits of -15 ask zlib for raw deflate with no header; deflateBound sizes the output so one
// Z_FINISH call completes, and the result is then cut to total_out.
std::string Deflate(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Builds each kind once on first request with the fixed seed 2024, so every run sees the same
// data; std::map keeps its elements in place on insert, so earlier returned references stay valid.
const TCorpus& Corpus(TSampleKind kind) {
    static std::map<TSampleKind, TCorpus> corpora;
    auto found = corpora.find(kind);
    if (found == corpora.end()) {
        TCorpus corpus;
        corpus.plain = orvik::test::MakeSample(kind, kCorpusSize, 2024);
        corpus.compressed = Deflate(corpus.plain);
        found = corpora.emplace(kind, std::move(corpus)).first;
    }
    return found->second;
}

// Takes the output as a file would, without the cost of a file.
class TSinkStream : public orvik::TStream {
public:
    // Nothing to read, and a seek reports the offset it was given without moving anything.
    int32_t Read(void*, int32_t) override { return 0; }
    // Counts the bytes and hands the pointer to DoNotOptimize so the write is not discarded.
    int32_t Write(const void* buffer, int32_t count) override {
        benchmark::DoNotOptimize(buffer);
        written_ += count;
        return count;
    }
    int64_t Seek(int64_t offset, orvik::TSeekOrigin) override { return offset; }
    int64_t Written() const { return written_; }

private:
    int64_t written_ = 0;
};

// The compressed data as a read-only stream over memory.
class TInputStream : public orvik::TStream {
public:
    // Keeps a reference, so the string must outlive the stream.
    explicit TInputStream(const std::string& data) : data_(data) {}
    int32_t Read(void* buffer, int32_t count) override {
        // Copies at most what remains: with 10 bytes held, position 8 and count 5, it gives 2; at
        // the end it gives 0.
        const auto piece = static_cast<int32_t>(std::min<size_t>(count, data_.size() - position_));
        std::memcpy(buffer, data_.data() + position_, piece);
        position_ += piece;
        return piece;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    // soCurrent is relative to the position; any other origin is taken as an offset from the
    // start.
    int64_t Seek(int64_t offset, orvik::TSeekOrigin origin) override {
        if (origin == orvik::TSeekOrigin::soCurrent)
            offset += static_cast<int64_t>(position_);
        position_ = static_cast<size_t>(offset);
        return offset;
    }

private:
    const std::string& data_;
    size_t position_ = 0;
};

// Builds new streams and a new helper for each call, adding the Deflate64 bit to the helper's
// current option word; BM_OrvikInflate compares the result with zlib's CRC-32 of the plain text.
uint32_t InflateOnce(const std::string& compressed, bool deflate64) {
    TInputStream source(compressed);
    TSinkStream sink;
    orvik::TAbDeflateHelper helper;
    if (deflate64)
        helper.SetOptionWord(helper.OptionWord() | orvik::kAbDeflate64Option);
    return orvik::Inflate(&source, &sink, helper);
}

// The timed call; scripts/bench counts its instructions under callgrind.
__attribute__((noinline)) uint32_t OrvikInflate(const std::string& compressed, bool deflate64) {
    return InflateOnce(compressed, deflate64);
}

// Refills the same piece buffer on each pass and runs the CRC and the sink over just the bytes
// produced; the loop stops on any status other than Z_OK, and only Z_STREAM_END counts as success.
__attribute__((noinline)) uint32_t ZlibInflatePieces(const std::string& compressed, std::vector<uint8_t>& piece) {
    z_stream stream{};
    inflateInit2(&stream, -15);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    // zlib's starting CRC value.
    uLong crc = crc32(0, nullptr, 0);
    TSinkStream sink;
    int status;
    do {
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<uInt>(piece.size() - stream.avail_out);
        crc = crc32(crc, piece.data(), produced);
        sink.Write(piece.data(), static_cast<int32_t>(produced));
    } while (status == Z_OK);
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("zlib inflate failed");
    return static_cast<uint32_t>(crc);
}

// Decodes in one call into a buffer the size of the whole plain text; produced receives the actual
// output length.
__attribute__((noinline)) size_t LibdeflateInflate(libdeflate_decompressor* decompressor, const std::string& compressed,
                                                   std::vector<uint8_t>& out) {
    size_t produced = 0;
    if (libdeflate_deflate_decompress(decompressor, compressed.data(), compressed.size(), out.data(), out.size(),
                                      &produced) != LIBDEFLATE_SUCCESS)
        throw std::runtime_error("libdeflate failed");
    return produced;
}

// The rate is counted in output bytes, for the inflate benchmarks and the CRC benchmarks alike.
void SetOutputRate(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_OrvikInflate(benchmark::State& state, TSampleKind kind, bool deflate64) {
    const TCorpus& corpus = Corpus(kind);
    const uint32_t expected = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(corpus.plain.data()), static_cast<uInt>(corpus.plain.size())));
    // zlib codes length 258 with the symbol that Deflate64 reads as a
    // longer length: such streams are not Deflate64 streams.
    bool valid;
    // One untimed run checks the mode first: a CRC mismatch or a decode error skips the benchmark
    // rather than timing a failing stream.
    try {
        valid = InflateOnce(corpus.compressed, deflate64) == expected;
    } catch (const orvik::EDecodeError&) {
        valid = false;
    }
    if (!valid) {
        state.SkipWithError("not a valid stream in this mode");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(OrvikInflate(corpus.compressed, deflate64));
    SetOutputRate(state, corpus.plain.size());
}

void BM_ZlibPieces(benchmark::State& state, TSampleKind kind) {
    const TCorpus& corpus = Corpus(kind);
    // Allocated once, so the timed loop does no allocation.
    std::vector<uint8_t> piece(kPieceSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZlibInflatePieces(corpus.compressed, piece));
    SetOutputRate(state, corpus.plain.size());
}

void BM_Libdeflate(benchmark::State& state, TSampleKind kind) {
    const TCorpus& corpus = Corpus(kind);
    std::vector<uint8_t> out(corpus.plain.size());
    // One decompressor serves every iteration and is freed after the loop.
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (auto _ : state)
        benchmark::DoNotOptimize(LibdeflateInflate(decompressor, corpus.compressed, out));
    libdeflate_free_decompressor(decompressor);
    SetOutputRate(state, corpus.plain.size());
}

void BM_OrvikCrc32(benchmark::State& state) {
    // All three CRC benchmarks use the incompressible corpus, so they run over the same bytes.
    const std::string& data = Corpus(TSampleKind::skIncompressible).plain;
    for (auto _ : state) {
        // The value starts at 0xFFFFFFFF and gets no final inversion here, since only the time is
        // measured.
        uint32_t crc = 0xFFFFFFFF;
        orvik::UpdateCrc32(crc, data.data(), static_cast<int32_t>(data.size()));
        benchmark::DoNotOptimize(crc);
    }
    SetOutputRate(state, data.size());
}

void BM_ZlibCrc32(benchmark::State& state) {
    const std::string& data = Corpus(TSampleKind::skIncompressible).plain;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    SetOutputRate(state, data.size());
}

void BM_LibdeflateCrc32(benchmark::State& state) {
    const std::string& data = Corpus(TSampleKind::skIncompressible).plain;
    for (auto _ : state)
        benchmark::DoNotOptimize(libdeflate_crc32(0, data.data(), data.size()));
    SetOutputRate(state, data.size());
}

const std::pair<const char*, TSampleKind> kCorpora[] = {
    {"text", TSampleKind::skText},
    {"executable", TSampleKind::skExecutable},
    {"repetitive", TSampleKind::skRepetitive},
    {"incompressible", TSampleKind::skIncompressible},
};

// Registers four inflate benchmarks per corpus and then the three CRC ones: 19 in all.
int RegisterAll() {
    for (const auto& [name, kind] : kCorpora) {
        benchmark::RegisterBenchmark((std::string("OrvikInflate/") + name).c_str(), BM_OrvikInflate, kind, false);
        benchmark::RegisterBenchmark((std::string("OrvikInflate64/") + name).c_str(), BM_OrvikInflate, kind, true);
        benchmark::RegisterBenchmark((std::string("ZlibPieces/") + name).c_str(), BM_ZlibPieces, kind);
        benchmark::RegisterBenchmark((std::string("Libdeflate/") + name).c_str(), BM_Libdeflate, kind);
    }
    benchmark::RegisterBenchmark("OrvikCrc32", BM_OrvikCrc32);
    benchmark::RegisterBenchmark("ZlibCrc32", BM_ZlibCrc32);
    benchmark::RegisterBenchmark("LibdeflateCrc32", BM_LibdeflateCrc32);
    return 0;
}

// Running this as a static initializer registers everything before BENCHMARK_MAIN's main runs.
const int registered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
