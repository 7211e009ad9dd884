/*
 * Checks TMemoryStream's reading, writing, seeking and sizing, and the base stream's ReadBuffer,
 * WriteBuffer and CopyFrom, which raise when fewer bytes move than were asked for. TTrickleStream
 * caps every Read and Write, showing how the buffer helpers react to a stream that works but moves
 * less per call.
 */
#include "platform/Stream.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace orvik;

namespace {

// Hands out at most `limit` bytes per call, like a pipe or a slow device.
class TTrickleStream : public TMemoryStream {
public:
    explicit TTrickleStream(int32_t limit) : limit_(limit) {}
    // Both overrides cut count to limit_ before passing it on, so each call moves at most limit_
    // bytes.
    int32_t Read(void* buffer, int32_t count) override { return TMemoryStream::Read(buffer, std::min(count, limit_)); }
    int32_t Write(const void* buffer, int32_t count) override {
        return TMemoryStream::Write(buffer, std::min(count, limit_));
    }

private:
    int32_t limit_;
};

// Copies the stream's bytes into a string for comparison.
std::string Contents(const TMemoryStream& stream) { return std::string(stream.Data().begin(), stream.Data().end()); }

}  // namespace

TEST(MemoryStream, WritesReadsAndSeeksFromEveryOrigin) {
    TMemoryStream stream;
    stream.WriteBuffer("hello world", 11);
    EXPECT_EQ(stream.Size(), 11);
    EXPECT_EQ(stream.Position(), 11);
    // soEnd counts back from the size: 11 - 5 = 6.
    EXPECT_EQ(stream.Seek(-5, TSeekOrigin::soEnd), 6);
    char word[5];
    stream.ReadBuffer(word, 5);
    EXPECT_EQ(std::string(word, 5), "world");
    // After reading "world" the position is 11, and 11 - 11 = 0.
    EXPECT_EQ(stream.Seek(-11, TSeekOrigin::soCurrent), 0);
    stream.WriteBuffer("J", 1);
    EXPECT_EQ(Contents(stream), "Jello world");
}

TEST(MemoryStream, ReadStopsAtTheEndAndOutsideTheData) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    char buffer[8] = {};
    stream.SetPosition(1);
    // From position 1, only two of the three bytes remain.
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    // Positions before the start or past the end read nothing instead of raising.
    stream.SetPosition(-4);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    stream.SetPosition(10);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapWithZeros) {
    TMemoryStream stream;
    stream.SetPosition(3);
    stream.WriteBuffer("x", 1);
    EXPECT_EQ(Contents(stream), std::string("\0\0\0x", 4));
}

TEST(MemoryStream, SetSizeTruncatesAndKeepsThePositionInside) {
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    // Truncating to 2 moves the position from 6 back to 2.
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_EQ(Contents(stream), "ab");
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(Stream, ReadBufferRaisesOnAShortRead) {
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    stream.SetPosition(0);
    char buffer[4];
    try {
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), u"Stream read error");
    }
}

TEST(Stream, ShortTransfersOfAnOtherwiseWorkingStreamRaise) {
    TTrickleStream stream(2);
    // Only two of the three bytes can move per call, and WriteBuffer raises EWriteError on the
    // short write.
    EXPECT_THROW(stream.WriteBuffer("abc", 3), EWriteError);
    stream.SetPosition(0);
    char buffer[4];
    // Read itself just returns the short count; only the buffer helpers raise.
    EXPECT_EQ(stream.Read(buffer, 4), 2);
    stream.SetPosition(0);
    EXPECT_THROW(stream.ReadBuffer(buffer, 3), EReadError);
    // A zero count asks for nothing, so nothing can come up short.
    EXPECT_NO_THROW(stream.ReadBuffer(buffer, 0));
    EXPECT_EQ(EWriteError().Message(), u"Stream write error");
}

TEST(Stream, CopyFromTakesACountOrTheWholeSource) {
    TMemoryStream source;
    const std::string big(200000, 'q');
    source.WriteBuffer(big.data(), static_cast<int32_t>(big.size()));
    TMemoryStream whole;
    // A count of 0 copies the whole source from its start, even though the write left the source's
    // position at the end.
    EXPECT_EQ(whole.CopyFrom(source, 0), 200000);
    EXPECT_EQ(Contents(whole), big);

    source.SetPosition(199990);
    TMemoryStream part;
    EXPECT_EQ(part.CopyFrom(source, 10), 10);
    EXPECT_EQ(part.Size(), 10);
    source.SetPosition(199995);
    // From 199995 only 5 of the 10 bytes asked for remain, so the copy raises.
    EXPECT_THROW(part.CopyFrom(source, 10), EReadError);
}
