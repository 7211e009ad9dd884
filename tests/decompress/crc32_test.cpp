// CRC-32 of the zip format and the inflate options record.
#include "decompress/AbDfBase.h"
#include "tests/support/cpu_paths.h"
#include "tests/support/sample_data.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

// Reference result: applies UpdateCrc32Byte to each byte of data[from, from + count) in turn.
uint32_t ByteByByte(uint32_t crc, const std::string& data, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        crc = UpdateCrc32Byte(static_cast<uint8_t>(data[i]), crc);
    return crc;
}

// The table entries and the "123456789" check value pin the zip CRC-32: the register is preset to
// all ones and complemented at the end.
TEST(Crc32, StandardTableAndKnownAnswers) {
    EXPECT_EQ(AbCrc32Table[0], 0u);
    EXPECT_EQ(AbCrc32Table[1], 0x77073096u);
    EXPECT_EQ(AbCrc32Table[255], 0x2D02EF8Du);
    uint32_t crc = 0xFFFFFFFF;
    UpdateCrc32(crc, "123456789", 9);
    EXPECT_EQ(~crc, 0xCBF43926u);
    EXPECT_EQ(~UpdateCrc32Byte('a', 0xFFFFFFFF), 0xE8B7BE43u);
}

// A zero or negative count leaves the register unchanged. A preset register over empty input
// complements to 0.
TEST(Crc32, NoBytesLeaveTheRegisterAlone) {
    for (int32_t count : {0, -1, -100}) {
        uint32_t crc = 0x12345678;
        UpdateCrc32(crc, "abc", count);
        EXPECT_EQ(crc, 0x12345678u);
    }
    uint32_t empty = 0xFFFFFFFF;
    UpdateCrc32(empty, "", 0);
    EXPECT_EQ(~empty, 0u);
}

class Crc32Bulk : public test::TOnBothCpuPaths {};

// The starting register differs for each count, so a bulk path that ignored its initial value
// would fail. The 17 start offsets cover every alignment modulo 16, and the split at 1001 checks
// that a run can continue mid-block.
TEST_P(Crc32Bulk, EqualsTheByteStep) {
    // Every length and alignment around the 16-byte steps, split anywhere.
    const std::string data = test::MakeSample(test::TSampleKind::skIncompressible, 4096, 9);
    for (size_t from = 0; from < 17; ++from) {
        for (size_t count = 0; count < 200; ++count) {
            uint32_t crc = 0xFFFFFFFF - static_cast<uint32_t>(count);
            UpdateCrc32(crc, data.data() + from, static_cast<int32_t>(count));
            ASSERT_EQ(crc, ByteByByte(0xFFFFFFFF - static_cast<uint32_t>(count), data, from, count));
        }
    }
    uint32_t whole = 0xFFFFFFFF;
    UpdateCrc32(whole, data.data(), static_cast<int32_t>(data.size()));
    uint32_t split = 0xFFFFFFFF;
    UpdateCrc32(split, data.data(), 1001);
    UpdateCrc32(split, data.data() + 1001, static_cast<int32_t>(data.size() - 1001));
    EXPECT_EQ(whole, split);
    EXPECT_EQ(whole, ByteByByte(0xFFFFFFFF, data, 0, data.size()));
}

ORVIK_ON_BOTH_CPU_PATHS(Crc32Bulk);

// Defaults are option word 15, a check word of all ones, an empty passphrase, size 0 and no
// callback. Adding kAbDeflate64Option turns 15 into 0x1F. Assign copies the callback too, so
// calling it through the copy increments the original's counter.
TEST(DeflateHelper, DefaultsAndCopy) {
    TAbDeflateHelper helper;
    EXPECT_EQ(helper.OptionWord(), 15u);
    EXPECT_FALSE(helper.Deflate64());
    EXPECT_EQ(helper.CheckWord(), 0xFFFFFFFFu);
    EXPECT_EQ(helper.Passphrase(), "");
    EXPECT_EQ(helper.StreamSize(), 0);
    EXPECT_FALSE(helper.OnProgressStep());

    int calls = 0;
    helper.SetOptionWord(helper.OptionWord() | kAbDeflate64Option);
    helper.SetCheckWord(0xAB000000);
    helper.SetPassphrase("secret");
    helper.SetStreamSize(1234567890123);
    helper.SetOnProgressStep([&](uint8_t, bool&) { ++calls; });
    TAbDeflateHelper copy;
    copy.Assign(helper);
    EXPECT_TRUE(copy.Deflate64());
    EXPECT_EQ(copy.OptionWord(), 0x1Fu);
    EXPECT_EQ(copy.CheckWord(), 0xAB000000u);
    EXPECT_EQ(copy.Passphrase(), "secret");
    EXPECT_EQ(copy.StreamSize(), 1234567890123);
    bool stop = false;
    copy.OnProgressStep()(50, stop);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace orvik
