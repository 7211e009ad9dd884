/*
 * Packs shrink codes at a starting width of 9 bits. The width grows by one after each 256 followed
 * by 1, so the code after that pair is written wider.
 */
#include "tests/support/shrink_codes.h"

#include "tests/support/bit_writer.h"

namespace orvik::test {

std::string ShrinkCodes(std::initializer_list<uint32_t> codes) {
    TBitWriter writer;
    int size = 9;
    bool afterControl = false;
    for (uint32_t code : codes) {
        writer.Bits(code, size);
        if (afterControl && code == 1)
            ++size;
        // A 256 that is itself the argument of a control does not open another control.
        afterControl = !afterControl && code == kShrinkControl;
    }
    return writer.Bytes();
}

}  // namespace orvik::test
