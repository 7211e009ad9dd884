// Reducing: follower sets that code each byte by the byte before it, and a
// DLE (144) escape that introduces back-references of up to 4 KiB.
#include "decompress/UnzipHelper.h"

#include "decompress/DecodeError.h"

namespace orvik {

namespace {

// After this byte, 0 stands for a literal 144; any other byte starts a back-reference.
constexpr uint8_t kEscape = 144;
constexpr int kMaxFollowers = 32;

struct TFollowerSet {
    uint8_t count = 0;
    uint8_t indexBits = 0;
    uint8_t followers[kMaxFollowers] = {};
};

// Bits of an index into a follower set of n members.
int IndexBits(int n) {
    int bits = 1;
    // Smallest width that indexes n members, at least 1: n=5 gives 3, n=32 gives 5.
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// Length mask and distance shift of the compression factor.
struct TReduceFactor {
    uint32_t lengthMask;
    int distanceShift;
};

TReduceFactor FactorOf(TCompressionMethod method) {
    // The enum order maps factors 1 to 4 onto length masks 0x7F, 0x3F, 0x1F, 0x0F and distance
    // shifts 7, 6, 5, 4.
    const int factor = static_cast<int>(method) - static_cast<int>(TCompressionMethod::ReducedFactor1) + 1;
    return {0xFFu >> factor, 8 - factor};
}

}  // namespace

void TAbUnzipHelper::UnreduceData() {
    const TReduceFactor factor = FactorOf(Method);
    TFollowerSet sets[256];
    // The sets are stored from byte 255 down to byte 0.
    for (int last = 255; last >= 0; --last) {
        TFollowerSet& set = sets[last];
        set.count = static_cast<uint8_t>(TakeBits(6));
        // Six bits can give up to 63.
        if (set.count > kMaxFollowers)
            throw EDecodeError(TDecodeErrorKind::InvalidData, u"Corrupt reduced data: follower set longer than 32");
        set.indexBits = static_cast<uint8_t>(IndexBits(set.count));
        for (int i = 0; i < set.count; ++i)
            set.followers[i] = static_cast<uint8_t>(TakeBits(8));
    }
    enum { stLiteral, stEscaped, stLongLength, stDistance } state = stLiteral;
    // Starting at 0, the first byte is coded with byte 0's follower set.
    uint8_t last = 0;
    uint32_t escaped = 0;
    uint32_t length = 0;
    while (!AtEnd() && !OutputComplete()) {
        const TFollowerSet& set = sets[last];
        // An empty set or a 1 flag sends the byte as 8 raw bits; otherwise it is an index into the
        // set of the byte before.
        if (set.count == 0 || TakeBits(1) == 1)
            last = static_cast<uint8_t>(TakeBits(8));
        else
            last = set.followers[TakeBits(set.indexBits)];
        // A byte read past the end is only zero bits and is not decoded.
        if (AtEnd())
            return;
        switch (state) {
        case stLiteral:
            if (last == kEscape)
                state = stEscaped;
            else
                output_->EmitByte(last);
            break;
        case stEscaped:
            if (last == 0) {
                output_->EmitByte(kEscape);
                state = stLiteral;
                break;
            }
            escaped = last;
            length = escaped & factor.lengthMask;
            // A length field of all ones means the next byte adds to the length.
            state = length == factor.lengthMask ? stLongLength : stDistance;
            break;
        case stLongLength:
            length += last;
            state = stDistance;
            break;
        case stDistance:
            // Factor 2, escape byte 0xC5, then 10: length 5+3 = 8, distance (3<<8)+10+1 = 779.
            output_->CopyMatch(((escaped >> factor.distanceShift) << 8) + last + 1, length + 3);
            state = stLiteral;
            break;
        }
    }
}

}  // namespace orvik
