// Imploding: literals and back-references of a 4 or 8 KiB dictionary, coded
// with two or three Shannon-Fano trees.
#include "decompress/ShannonFanoTree.h"
#include "decompress/UnzipHelper.h"

#include <optional>

namespace orvik {

namespace {
constexpr int kLiteralCodes = 256;
constexpr int kLengthCodes = 64;
constexpr int kDistanceCodes = 64;
constexpr uint32_t kLongLength = 63;
}  // namespace

void TAbUnzipHelper::ExplodeData() {
    // The distance tree gives 6 high bits, so 7 low bits reach 8192 back and 6 reach 4096. With 7
    // low bits, tree code 5 and low bits 3 give (5<<7|3)+1 = 644.
    const int distanceLowBits = DictionarySize == 2 ? 7 : 6;
    const bool hasLiteralTree = TreeCount == 3;
    const uint32_t minimumLength = hasLiteralTree ? 3 : 2;
    std::optional<TAbShannonFanoTree> literals;
    if (hasLiteralTree)
        literals.emplace(*input_, kLiteralCodes);
    // The trees follow one another in the input: the literal tree, when present, then the length
    // tree, then the distance tree.
    const TAbShannonFanoTree lengths(*input_, kLengthCodes);
    const TAbShannonFanoTree distances(*input_, kDistanceCodes);
    while (!AtEnd() && !OutputComplete()) {
        if (TakeBits(1) == 1) {
            const uint32_t literal = hasLiteralTree ? literals->Decode(*input_) : TakeBits(8);
            // Bits past the end read as 0, so a symbol whose bits ran out is dropped rather than
            // emitted.
            if (AtEnd())
                return;
            output_->EmitByte(static_cast<uint8_t>(literal));
            continue;
        }
        const uint32_t low = TakeBits(distanceLowBits);
        const uint32_t distance = ((distances.Decode(*input_) << distanceLowBits) | low) + 1;
        uint32_t length = lengths.Decode(*input_);
        // Code 63 takes 8 more bits; with the literal tree the longest match is 63+255+3 = 321.
        if (length == kLongLength)
            length += TakeBits(8);
        if (AtEnd())
            return;
        output_->CopyMatch(distance, length + minimumLength);
    }
}

}  // namespace orvik
