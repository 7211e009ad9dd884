// The bytes each opened entry takes in the archive, from its local header
// to the end of its data. Two entries never share bytes in a sound archive;
// central headers that point into one entry's data are how a small archive
// would write gigabytes, so such an entry is refused (as Info-ZIP does).
#pragma once

#include <cstdint>
#include <vector>

namespace orvik {

class TAbZipItem;

class TAbEntrySpans {
public:
    // Records the item's bytes [start, end) on the disk; raises
    // EAbZipOverlappingData when another item's recorded bytes overlap them.
    // The same item may be claimed again.
    void Claim(const TAbZipItem* item, uint16_t disk, int64_t start, int64_t end);

private:
    struct TSpan {
        uint16_t disk;
        int64_t start;
        int64_t end;
        const TAbZipItem* item;
    };
    // Ordered by disk, then start.
    std::vector<TSpan> spans_;
};

}  // namespace orvik
