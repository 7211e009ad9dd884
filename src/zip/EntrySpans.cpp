#include "zip/EntrySpans.h"

#include "archive/AbExcept.h"

namespace orvik {

void TAbEntrySpans::Claim(const TAbZipItem* item, uint16_t disk, int64_t start, int64_t end) {
    const auto key = std::make_pair(disk, start);
    auto next = spans_.lower_bound(key);
    if (next != spans_.end() && next->first.first == disk && next->first.second < end && next->second.item != item)
        throw EAbZipOverlappingData();
    if (next != spans_.begin()) {
        const auto previous = std::prev(next);
        if (previous->first.first == disk && previous->second.end > start && previous->second.item != item)
            throw EAbZipOverlappingData();
    }
    spans_.insert_or_assign(key, TSpan{end, item});
}

}  // namespace orvik
