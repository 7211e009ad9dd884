#include "zip/AbFindEndRecord.h"

#include "zip/AbSpanSt.h"
#include "zip/AbZipRecords.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvik {

namespace {

constexpr int32_t kLargestWindow = 65536;
constexpr int32_t kFirstWindow = 512;
// Consecutive windows share this many bytes, so that a record starting just
// before a window's start lies wholly inside the next window examined.
constexpr int32_t kWindowOverlap = kZipEndRecordSize - 1;

uint32_t Read32(const uint8_t* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint16_t CommentLengthOf(const uint8_t* record) {
    uint16_t value;
    std::memcpy(&value, record + 20, sizeof value);
    return value;
}

// Puts a span stream into pass-through mode for the search and gives its
// previous mode back unless the search keeps it.
class PassThroughScope {
public:
    explicit PassThroughScope(TStream& stream) : span_(dynamic_cast<TAbSpanStream*>(&stream)) {
        if (span_ != nullptr) {
            previous_ = span_->PassThrough();
            span_->SetPassThrough(true);
        }
    }
    void Restore() {
        if (span_ != nullptr)
            span_->SetPassThrough(previous_);
    }

private:
    TAbSpanStream* span_;
    bool previous_ = false;
};

int32_t LargestWindowFor(TStream& stream) {
    if (auto* span = dynamic_cast<TAbSpanStream*>(&stream)) {
        const int64_t size = span->Size();
        if (size > 0 && size < kLargestWindow)
            return static_cast<int32_t>(size);
    }
    return kLargestWindow;
}

// The last 22 bytes: an end record without comment, the common case.
int64_t FindAtEnd(TStream& stream) {
    const int64_t position = stream.Seek(-kZipEndRecordSize, TSeekOrigin::soEnd);
    if (position < 0)
        return -1;
    uint8_t record[kZipEndRecordSize];
    stream.ReadBuffer(record, kZipEndRecordSize);
    if (Read32(record) != kZipEndRecordSignature || CommentLengthOf(record) != 0)
        return -1;
    return stream.Seek(position, TSeekOrigin::soBeginning);
}

// Offset of the highest signature whose fixed part lies inside the bytes
// read, or -1.
int32_t HighestSignature(const std::vector<uint8_t>& window, int32_t bytesRead) {
    for (int32_t o = bytesRead - kZipEndRecordSize; o >= 0; --o)
        if (Read32(window.data() + o) == kZipEndRecordSignature)
            return o;
    return -1;
}

}  // namespace

int64_t FindEndRecord(TStream& stream) {
    const int32_t largestWindow = LargestWindowFor(stream);
    PassThroughScope passThrough(stream);
    const int64_t entryPosition = stream.Seek(0, TSeekOrigin::soCurrent);
    if (const int64_t found = FindAtEnd(stream); found >= 0)
        return found;

    int32_t windowSize = kFirstWindow;
    int64_t distance = kFirstWindow;  // nominal distance of the window from the end
    std::vector<uint8_t> window(static_cast<size_t>(windowSize));
    for (;;) {
        int64_t windowStart = stream.Seek(-distance, TSeekOrigin::soEnd);
        const bool last = windowStart <= 0;
        if (last)
            windowStart = stream.Seek(0, TSeekOrigin::soBeginning);
        const int32_t bytesRead = std::max(stream.Read(window.data(), windowSize), 0);
        if (bytesRead < kZipEndRecordSize)
            return -1;
        if (const int32_t o = HighestSignature(window, bytesRead); o >= 0) {
            const int64_t room = distance - (o + kZipEndRecordSize);
            if (CommentLengthOf(window.data() + o) <= room)
                return stream.Seek(windowStart + o, TSeekOrigin::soBeginning);
        }
        if (last)
            break;
        if (windowSize < largestWindow) {
            windowSize = std::min(windowSize * 2, largestWindow);
            window.resize(static_cast<size_t>(windowSize));
        }
        distance += windowSize - kWindowOverlap;
    }
    stream.Seek(entryPosition, TSeekOrigin::soBeginning);
    passThrough.Restore();
    return -1;
}

}  // namespace orvik
