/*
 * Moves one entry's bytes from a source stream to a target stream in 64 KiB chunks, either copied
 * unchanged or raw-deflated. While doing so it computes the CRC-32 of the uncompressed bytes and
 * both byte counts. TRawDeflater owns the zlib state, so deflateEnd runs even when a write or the
 * deflater throws. Deflate feeds it each chunk and then makes one final empty call that flushes
 * the stream.
 */
#include "zipwrite/EntryEncoder.h"

#include "zipwrite/ZipWriteError.h"

#include <zlib.h>

#include <vector>

namespace orvik {

namespace {

constexpr int32_t kChunk = 64 * 1024;

TEncodedData CopyStored(TStream& source, TStream& target) {
    TEncodedData result;
    std::vector<uint8_t> buffer(kChunk);
    uLong crc = crc32(0, nullptr, 0);
    // Reading stops at the first call that returns zero or less. An empty source leaves both sizes
    // at 0 and the CRC at its initial value of 0.
    for (int32_t got; (got = source.Read(buffer.data(), kChunk)) > 0;) {
        crc = crc32(crc, buffer.data(), uInt(got));
        target.WriteBuffer(buffer.data(), got);
        result.unpackedSize += uint64_t(got);
    }
    result.crc = uint32_t(crc);
    result.packedSize = result.unpackedSize;
    return result;
}

// zlib's stream state, ended however the encoding ends.
class TRawDeflater {
public:
    // Uses the highest compression level with zlib's usual memory level and strategy.
    TRawDeflater() {
        // Negative window bits: raw deflate, as ZIP entries hold it (no zlib wrapper).
        if (deflateInit2(&z_, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw EZipWriteError(u"The deflater could not start (out of memory)");
    }
    ~TRawDeflater() { deflateEnd(&z_); }
    TRawDeflater(const TRawDeflater&) = delete;
    TRawDeflater& operator=(const TRawDeflater&) = delete;

    // Compresses `count` bytes and writes what zlib hands out; `finish`
    // flushes the final block.
    uint64_t Feed(const uint8_t* data, int32_t count, bool finish, TStream& target) {
        uint8_t out[kChunk];
        uint64_t written = 0;
        // zlib's input pointer is not const; deflate only reads through it.
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = uInt(count);
        int status;
        do {
            z_.next_out = out;
            z_.avail_out = sizeof out;
            status = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR)
                throw EZipWriteError(u"The deflater rejected its input");
            int32_t produced = int32_t(sizeof out - z_.avail_out);
            target.WriteBuffer(out, produced);
            written += uint64_t(produced);
        } while (z_.avail_out == 0 || (finish && status != Z_STREAM_END));
        return written;
    }

private:
    z_stream z_{};
};

TEncodedData Deflate(TStream& source, TStream& target) {
    TEncodedData result;
    TRawDeflater deflater;
    std::vector<uint8_t> buffer(kChunk);
    uLong crc = crc32(0, nullptr, 0);
    for (int32_t got; (got = source.Read(buffer.data(), kChunk)) > 0;) {
        crc = crc32(crc, buffer.data(), uInt(got));
        result.unpackedSize += uint64_t(got);
        result.packedSize += deflater.Feed(buffer.data(), got, false, target);
    }
    // The finishing call adds the bytes zlib still held, so packedSize is complete only after it.
    // Even an empty source yields a short final block here.
    result.packedSize += deflater.Feed(nullptr, 0, true, target);
    result.crc = uint32_t(crc);
    return result;
}

}  // namespace

TEncodedData EncodeEntryData(TStream& source, TStream& target, TZipWriteMethod method) {
    // Any method other than zmStored is deflated.
    return method == TZipWriteMethod::zmStored ? CopyStored(source, target) : Deflate(source, target);
}

}  // namespace orvik
