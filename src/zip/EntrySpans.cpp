/*
 * Keeps the claimed byte ranges sorted, so one binary search finds where a new range belongs and
 * which neighbours it could overlap.
 */
#include "zip/EntrySpans.h"

#include "archive/AbExcept.h"

#include <algorithm>

namespace orvik {

void TAbEntrySpans::Claim(const TAbZipItem* item, uint16_t disk, int64_t start, int64_t end) {
    const TSpan span{disk, start, end, item};
    auto next = std::lower_bound(spans_.begin(), spans_.end(), span, [](const TSpan& a, const TSpan& b) {
        return a.disk != b.disk ? a.disk < b.disk : a.start < b.start;
    });
    const auto overlaps = [&](const TSpan& other) {
        return other.disk == disk && other.start < end && start < other.end && other.item != item;
    };
    // Example: A holds [0,100) on disk 0 and B claims [50,150); the search lands after A, which
    // starts before 150 and ends after 50, so it throws.
    if ((next != spans_.end() && overlaps(*next)) || (next != spans_.begin() && overlaps(*std::prev(next))))
        throw EAbZipOverlappingData();
    if (next != spans_.end() && next->disk == disk && next->start == start)
        *next = span;
    else
        spans_.insert(next, span);
}

}  // namespace orvik
