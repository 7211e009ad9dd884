// Shrinking: LZW with codes of 9 to 13 bits, code-size increases and partial
// clears signalled through the control code 256.
#include "decompress/UnzipHelper.h"

#include "decompress/DecodeError.h"

#include <algorithm>
#include <memory>

namespace orvik {

namespace {

constexpr int kControlCode = 256;
constexpr int kFirstFreeCode = 257;
constexpr int kCodeLimit = 8192;
constexpr int kTableSize = 8193;
constexpr int kInitialCodeSize = 9;
constexpr int kMaxCodeSize = 13;
constexpr int16_t kFree = -1;

[[noreturn]] void RaiseCorruptShrink(const char16_t* what) {
    throw EDecodeError(TDecodeErrorKind::InvalidData, std::u16string(u"Corrupt shrunk data: ") + what);
}

struct TShrinkTable {
    int16_t prefix[kTableSize];
    uint8_t suffix[kTableSize];
    uint8_t stack[kTableSize];
    int nextFree = kFirstFreeCode;

    TShrinkTable() {
        std::fill(std::begin(prefix), std::end(prefix), kFree);
        std::fill(std::begin(suffix), std::end(suffix), 0);
        for (int c = 0; c < kControlCode; ++c) {
            prefix[c] = 0;
            suffix[c] = static_cast<uint8_t>(c);
        }
    }

    void AdvanceNextFree() {
        while (nextFree < kCodeLimit && prefix[nextFree] != kFree)
            ++nextFree;
    }

    void Define(int oldCode, uint8_t lastChar) {
        if (nextFree >= kCodeLimit)
            return;
        prefix[nextFree] = static_cast<int16_t>(oldCode);
        suffix[nextFree] = lastChar;
        ++nextFree;
        AdvanceNextFree();
    }

    // Walks the prefix chain of `code` back to a literal, stacking the
    // string in reverse; its first character becomes `lastChar`. A free code
    // is the one this very step defines (KwKwK): the old code's string
    // followed by the previous first character. Returns the stack depth.
    int Expand(int code, int oldCode, uint8_t& lastChar) {
        int length = 0;
        int current = code;
        while (current > kControlCode) {
            if (length == kTableSize)
                RaiseCorruptShrink(u"prefix chain longer than the string stack");
            if (prefix[current] == kFree) {
                stack[length++] = lastChar;
                current = oldCode;
            } else {
                stack[length++] = suffix[current];
                current = prefix[current];
            }
        }
        lastChar = suffix[current];
        return length;
    }

    // Frees every code below the next free code that is no other code's
    // prefix.
    void PartialClear() {
        bool isLeaf[kCodeLimit] = {};
        for (int code = kFirstFreeCode; code < nextFree; ++code)
            isLeaf[code] = true;
        for (int code = kFirstFreeCode; code < nextFree; ++code)
            if (prefix[code] >= kFirstFreeCode)
                isLeaf[prefix[code]] = false;
        for (int code = kFirstFreeCode; code < nextFree; ++code)
            if (isLeaf[code])
                prefix[code] = kFree;
        nextFree = kFirstFreeCode;
        AdvanceNextFree();
    }
};

}  // namespace

void TAbUnzipHelper::UnshrinkData() {
    auto table = std::make_unique<TShrinkTable>();
    int codeSize = kInitialCodeSize;
    int oldCode = static_cast<int>(TakeBits(codeSize));
    if (AtEnd())
        return;
    uint8_t lastChar = static_cast<uint8_t>(oldCode);
    output_->EmitByte(lastChar);
    for (;;) {
        int code = static_cast<int>(TakeBits(codeSize));
        while (code == kControlCode && !AtEnd()) {
            const uint32_t command = TakeBits(codeSize);
            if (command == 1 && ++codeSize > kMaxCodeSize)
                RaiseCorruptShrink(u"code size above 13 bits");
            if (command == 2)
                table->PartialClear();
            code = static_cast<int>(TakeBits(codeSize));
        }
        if (AtEnd())
            return;
        int length = table->Expand(code, oldCode, lastChar);
        output_->EmitByte(lastChar);
        while (length > 0)
            output_->EmitByte(table->stack[--length]);
        table->Define(oldCode, lastChar);
        oldCode = code;
    }
}

}  // namespace orvik
