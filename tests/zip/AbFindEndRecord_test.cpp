#include "zip/AbFindEndRecord.h"

#include "platform/Exceptions.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

using test::Bytes;

// A memory stream that records every read.
class RecordingStream : public TMemoryStream {
public:
    explicit RecordingStream(Bytes bytes) { Data() = std::move(bytes); }
    int32_t Read(void* buffer, int32_t count) override {
        const int64_t at = Position();
        const int32_t n = TMemoryStream::Read(buffer, count);
        reads.push_back({at, n});
        return n;
    }
    struct ReadCall {
        int64_t at;
        int32_t count;
    };
    std::vector<ReadCall> reads;
};

// `size` bytes of filler with an end record at `position` whose comment runs
// exactly to the end of the file.
Bytes FileWithRecordAt(size_t size, size_t position) {
    Bytes bytes(position, 'x');
    test::EndRecordFields end;
    end.comment.assign(size - position - 22, 'c');
    test::AppendEndRecord(bytes, end);
    return bytes;
}

TEST(FindEndRecord, FastPathReadsTheLast22Bytes) {
    Bytes bytes(1000, 'M');
    test::AppendEndRecord(bytes, {});
    RecordingStream stream(bytes);
    EXPECT_EQ(1000, FindEndRecord(stream));
    EXPECT_EQ(1000, stream.Position());
    ASSERT_EQ(1u, stream.reads.size());
    EXPECT_EQ(22, stream.reads[0].count);
}

TEST(FindEndRecord, ShortCommentIsFoundInTheFirstWindow) {
    Bytes bytes(2000, 'x');
    test::EndRecordFields end;
    end.comment.assign(100, 'c');
    test::AppendEndRecord(bytes, end);
    RecordingStream stream(bytes);
    EXPECT_EQ(2000, FindEndRecord(stream));
    EXPECT_EQ(2000, stream.Position());
    ASSERT_EQ(2u, stream.reads.size());
    EXPECT_EQ(512, stream.reads[1].count);
}

TEST(FindEndRecord, CommentLongerThanItsRoomIsRejected) {
    Bytes bytes(10000, 'x');
    test::EndRecordFields end;
    end.comment.assign(10, 'c');
    end.commentLength = 11;  // claims more than the file holds
    test::AppendEndRecord(bytes, end);
    RecordingStream stream(bytes);
    EXPECT_EQ(-1, FindEndRecord(stream));

    // The window clamped to the file's start measures the room from its
    // nominal distance, which is larger than what is left behind the record.
    Bytes small(2000, 'x');
    test::AppendEndRecord(small, end);
    RecordingStream clamped(small);
    EXPECT_EQ(2000, FindEndRecord(clamped));
}

TEST(FindEndRecord, OnlyTheHighestMatchOfAWindowIsExamined) {
    // The comment holds a fake record whose comment length exceeds its room;
    // the real record lower in the same window is not looked at.
    Bytes bytes(3000, 'x');
    test::EndRecordFields end;
    Bytes fake;
    test::EndRecordFields fakeEnd;
    fakeEnd.commentLength = 1000;
    test::AppendEndRecord(fake, fakeEnd);
    end.comment.assign(250, 'c');
    end.comment.append(fake.begin(), fake.end());
    end.comment.append(28, 'c');
    test::AppendEndRecord(bytes, end);
    RecordingStream stream(bytes);
    EXPECT_EQ(-1, FindEndRecord(stream));

    // A fake whose comment fits its room is taken.
    test::Bytes accepted(3000, 'x');
    fakeEnd.commentLength = 28;
    fake.clear();
    test::AppendEndRecord(fake, fakeEnd);
    end.comment.assign(250, 'c');
    end.comment.append(fake.begin(), fake.end());
    end.comment.append(28, 'c');
    test::AppendEndRecord(accepted, end);
    RecordingStream second(accepted);
    EXPECT_EQ(3000 + 22 + 250, FindEndRecord(second));
}

TEST(FindEndRecord, FindsARecordAtEveryPosition) {
    // Covers the boundaries of the 512, 1024, 2048 and 4096-byte windows,
    // including every byte just before a window's start.
    constexpr size_t size = 9000;
    for (size_t position = 0; position + 22 <= size; ++position) {
        RecordingStream stream(FileWithRecordAt(size, position));
        ASSERT_EQ(static_cast<int64_t>(position), FindEndRecord(stream)) << "record at " << position;
    }
}

TEST(FindEndRecord, FindsRecordsAroundTheLargeWindowsStarts) {
    constexpr size_t size = 200000;
    // Distances of the window starts from the end: the sizes double from 512
    // to 65536; consecutive windows overlap by fewer than 40 bytes.
    std::vector<int64_t> starts;
    int64_t distance = 512;
    for (int64_t window = 512; distance < static_cast<int64_t>(size);) {
        starts.push_back(static_cast<int64_t>(size) - distance);
        window = std::min<int64_t>(window * 2, 65536);
        distance += window - 21;
    }
    for (int64_t start : starts)
        for (int64_t position = std::max<int64_t>(0, start - 40); position < start + 40; ++position) {
            RecordingStream stream(FileWithRecordAt(size, static_cast<size_t>(position)));
            ASSERT_EQ(position, FindEndRecord(stream)) << "record at " << position;
        }
}

TEST(FindEndRecord, NoRecordSearchesEverythingOnceInBoundedWindows) {
    constexpr size_t size = 1000000;
    RecordingStream stream(Bytes(size, 'x'));
    stream.SetPosition(1234);
    EXPECT_EQ(-1, FindEndRecord(stream));
    EXPECT_EQ(1234, stream.Position());
    int64_t total = 0;
    int64_t lowest = size;
    for (size_t i = 1; i < stream.reads.size(); ++i) {
        EXPECT_LE(stream.reads[i].count, 65536);
        EXPECT_LT(stream.reads[i].at, stream.reads[i - 1].at);
        total += stream.reads[i].count;
        lowest = std::min(lowest, stream.reads[i].at);
    }
    EXPECT_EQ(0, lowest);
    // Windows share a few bytes; only the last one, clamped to the start,
    // reads up to one window again.
    EXPECT_LT(total, static_cast<int64_t>(size) + 64 * static_cast<int64_t>(stream.reads.size()) + 65536);
}

TEST(FindEndRecord, TinyStreams) {
    RecordingStream hundred(Bytes(100, 'x'));
    EXPECT_EQ(-1, FindEndRecord(hundred));
    RecordingStream tiny(Bytes(10, 'x'));
    EXPECT_EQ(-1, FindEndRecord(tiny));
    Bytes exact;
    test::AppendEndRecord(exact, {});
    RecordingStream only(exact);
    EXPECT_EQ(0, FindEndRecord(only));
}

}  // namespace
}  // namespace orvik
