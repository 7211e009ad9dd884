// Stored entries: copied in 1 KiB chunks, decrypted on the way when the
// entry is encrypted.
#include "decompress/AbDfBase.h"
#include "decompress/AbDfCryS.h"
#include "zip/EntryData.h"

#include "archive/AbExcept.h"
#include "platform/Percent.h"

#include <algorithm>
#include <memory>

namespace orvik {

namespace {

constexpr int32_t kChunkSize = 1024;

class TStoredCopy {
public:
    TStoredCopy(TAbZipArchive& archive, int64_t size, TStream* output)
        : archive_(archive), size_(size), output_(output) {}

    // Copies the entry's size from the source, or less when it ends first.
    void CopyFrom(TStream& source) {
        uint8_t buffer[kChunkSize];
        int64_t done = 0;
        int32_t got = source.Read(buffer, ChunkAfter(done));
        while (got > 0 && done < size_ && !abort_) {
            done += got;
            ReportProgress(done);
            UpdateCrc32(crc_, buffer, got);
            output_->WriteBuffer(buffer, got);
            got = source.Read(buffer, ChunkAfter(done));
        }
    }

    void Abort() { abort_ = true; }

    // Reports 100 when the copy ended short of it, then raises an abort. The
    // handler starts from a clear flag, so an earlier abort is kept apart.
    uint32_t Finish() {
        bool stop = false;
        if (lastPercent_ < 100 && archive_.OnStepProgress)
            archive_.OnStepProgress(100, stop);
        if (abort_ || stop)
            throw EAbUserAbort();
        return ~crc_;
    }

private:
    int32_t ChunkAfter(int64_t done) const { return static_cast<int32_t>(std::min<int64_t>(kChunkSize, size_ - done)); }

    void ReportProgress(int64_t done) {
        if (!archive_.OnStepProgress)
            return;
        const uint8_t percent = NearestPercentOf(done, size_);
        if (percent == lastPercent_)
            return;
        lastPercent_ = percent;
        archive_.OnStepProgress(percent, abort_);
    }

    TAbZipArchive& archive_;
    int64_t size_;
    TStream* output_;
    uint32_t crc_ = 0xFFFFFFFF;
    uint8_t lastPercent_ = 0;
    bool abort_ = false;
};

// A decrypting stream whose header verified.
std::unique_ptr<TAbDfDecryptStream> OpenDecryptStream(TAbZipArchive& archive, uint32_t checkWord) {
    std::unique_ptr<TAbDfDecryptStream> stream;
    FindPassword(archive, [&](const std::string& password) {
        stream = std::make_unique<TAbDfDecryptStream>(archive.DataStream, checkWord, password);
        return stream->CheckHeader();
    });
    return stream;
}

}  // namespace

uint32_t CopyStoredData(TAbZipArchive& archive, TAbZipItem* item, TStream* output, uint32_t checkWord) {
    TStoredCopy copy(archive, item->GetUnpackedSize(), output);
    try {
        if (item->GetIsEncrypted())
            copy.CopyFrom(*OpenDecryptStream(archive, checkWord));
        else
            copy.CopyFrom(*archive.DataStream);
    } catch (const EAbUserAbort&) {
        copy.Abort();
    }
    return copy.Finish();
}

}  // namespace orvik
