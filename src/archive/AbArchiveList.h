// The archive's item list: items in archive order, found by name through
// 1021 hash chains.
#pragma once

#include "archive/AbArchiveItem.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

class TAbArchiveList {
public:
    static constexpr int kBucketCount = 1021;

    // An owning list frees its items and keeps the hash chains; a list that
    // does not own them finds names by scanning.
    explicit TAbArchiveList(bool ownsEntries);
    ~TAbArchiveList();
    TAbArchiveList(const TAbArchiveList&) = delete;
    TAbArchiveList& operator=(const TAbArchiveList&) = delete;

    // Takes the item (when owning); returns its index.
    int Append(TAbArchiveItem* item);
    // Raises EListError for an index outside 0..Count-1.
    TAbArchiveItem* ItemAt(int index) const;
    int Count() const { return static_cast<int>(Entries.size()); }
    // Index of the most recently appended item of that name (owning list)
    // or of the first (non-owning list); -1 when absent.
    int IndexOfName(std::u16string_view name) const;
    // True when an item of that name is not marked icDeleted.
    bool HasLiveName(std::u16string_view name) const;
    void RemoveAt(int index);
    void Clear();
    static int BucketOf(std::u16string_view name);

    std::vector<TAbArchiveItem*> Entries;
    const bool OwnsEntries;
    std::array<TAbArchiveItem*, kBucketCount> Buckets{};

private:
    void CheckIndex(int index) const;
    // The first item of the walk that passes `accept`, or null.
    template <typename Accept>
    TAbArchiveItem* FindItem(std::u16string_view name, Accept accept) const;
};

}  // namespace orvik
