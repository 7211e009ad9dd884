/*
 * Gives the base stream its exact transfers, its size and its copy on top of the three virtual
 * calls Read, Write and Seek, and implements all of them for a byte vector. Size works on any
 * stream by seeking to the end and back. CopyFrom moves data in chunks through ReadBuffer and
 * WriteBuffer, so any short transfer becomes an exception rather than a partial count. The memory
 * stream keeps its position apart from the vector, so Seek may set it past the end or below zero.
 */
#include "platform/Stream.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace orvik {

void TStream::ReadBuffer(void* buffer, int32_t count) {
    // A count of zero or less never calls Read, so an empty request succeeds even at the end of
    // the stream.
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError();
}

int64_t TStream::Size() {
    const int64_t position = Position();
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    // The position is put back so that callers can ask for the size in the middle of reading; the
    // result is whatever Seek reports for the end.
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(int64_t) { throw EInvalidOperation(u"Stream does not support resizing"); }

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    // With count 0 the source is rewound first, so the copy starts at byte 0 wherever the source
    // stood.
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr int32_t kChunk = 64 * 1024;
    // The buffer is at most one 64 KiB chunk and at least one byte: for 100 000 bytes it is 65
    // 536, filled once in full and then with 34 464.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 1), kChunk)));
    for (int64_t left = count; left > 0;) {
        const auto chunk = static_cast<int32_t>(std::min<int64_t>(left, kChunk));
        source.ReadBuffer(buffer.data(), chunk);
        WriteBuffer(buffer.data(), chunk);
        left -= chunk;
    }
    return count;
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    // A position past the end makes this negative, so Read returns 0 instead of copying.
    const int64_t available = Size() - position_;
    if (count <= 0 || position_ < 0 || available <= 0)
        return 0;
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, available));
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0 || position_ < 0)
        return 0;
    const int64_t end = position_ + count;
    // Writing past the end grows the vector, and resize fills any gap left by an earlier Seek
    // beyond the end with zeros.
    if (end > Size())
        data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
    case TSeekOrigin::soBeginning: position_ = offset; break;
    case TSeekOrigin::soCurrent: position_ += offset; break;
    case TSeekOrigin::soEnd: position_ = Size() + offset; break;
    }
    return position_;
}

void TMemoryStream::SetSize(int64_t newSize) {
    if (newSize < 0)
        throw EInvalidOperation(u"Invalid stream size");
    data_.resize(static_cast<size_t>(newSize));
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    position_ = std::min(position_, newSize);
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

}  // namespace orvik
