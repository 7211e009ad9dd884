/*
 * Defines the item's one out-of-line setter, which bounds the unpacked size.
 */
#include "archive/AbArchiveItem.h"

#include "archive/AbExcept.h"

namespace orvik {

void TAbArchiveItem::SetUnpackedSize(int64_t value) {
    if (value > 0xFFFFFFFFLL)
        throw EAbFileTooLarge();
    unpackedSize_ = value;
}

}  // namespace orvik
