/*
 * Keeps archive items in a vector in archive order and, for an owning list, also links each item
 * through HashNext into one of kBucketCount chains chosen by the hash of its stored name. Append
 * pushes the item onto the head of its chain, so lookups on an owning list meet the newest item of
 * a name first, while a non-owning list scans the vector from the front. RemoveAt and Clear free
 * items only when the list owns them, and Clear also empties every chain head.
 */
#include "archive/AbArchiveList.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <algorithm>

namespace orvik {

TAbArchiveList::TAbArchiveList(bool ownsEntries) : OwnsEntries(ownsEntries) {}

TAbArchiveList::~TAbArchiveList() { Clear(); }

int TAbArchiveList::BucketOf(std::u16string_view name) {
    // ELF hash over the OS's upper case of every letter.
    uint32_t h = 0;
    for (char16_t c : OsUpperCase(name)) {
        h = (h << 4) + c;
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        // Clearing the top four bits keeps h below 2^28, so the hash never goes negative as an int
        // and the result of the remainder is always 0..1020.
        h &= ~g;
    }
    return static_cast<int>(h % kBucketCount);
}

int TAbArchiveList::Append(TAbArchiveItem* item) {
    if (OwnsEntries) {
        // A reference to the chain head, so that the new item becomes the head and the old chain
        // hangs behind it.
        TAbArchiveItem*& head = Buckets[BucketOf(item->GetStoredName())];
        item->HashNext = head;
        head = item;
    }
    Entries.push_back(item);
    return Count() - 1;
}

void TAbArchiveList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(Format(u"List index out of bounds (%d)", {index}));
}

TAbArchiveItem* TAbArchiveList::ItemAt(int index) const {
    CheckIndex(index);
    return Entries[index];
}

template <typename Accept>
TAbArchiveItem* TAbArchiveList::FindItem(std::u16string_view name, Accept accept) const {
    // Names compare with ASCII-only case folding. The walk goes on past a name match that fails
    // accept, so HasLiveName can still reach a live item that sits behind a deleted one.
    auto matches = [&](TAbArchiveItem* item) { return SameTextAscii(item->GetStoredName(), name) && accept(item); };
    if (OwnsEntries) {
        for (TAbArchiveItem* item = Buckets[BucketOf(name)]; item != nullptr; item = item->HashNext)
            if (matches(item))
                return item;
        return nullptr;
    }
    const auto found = std::find_if(Entries.begin(), Entries.end(), matches);
    return found == Entries.end() ? nullptr : *found;
}

int TAbArchiveList::IndexOfName(std::u16string_view name) const {
    TAbArchiveItem* item = FindItem(name, [](TAbArchiveItem*) { return true; });
    if (item == nullptr)
        return -1;
    // FindItem gives a pointer, so turning it into an index costs a linear scan of Entries.
    return static_cast<int>(std::find(Entries.begin(), Entries.end(), item) - Entries.begin());
}

bool TAbArchiveList::HasLiveName(std::u16string_view name) const {
    return FindItem(name, [](TAbArchiveItem* item) { return item->PendingChange != TAbItemChange::icDeleted; }) !=
           nullptr;
}

void TAbArchiveList::RemoveAt(int index) {
    CheckIndex(index);
    TAbArchiveItem* item = Entries[index];
    if (OwnsEntries) {
        TAbArchiveItem** link = &Buckets[BucketOf(item->GetStoredName())];
        // The chain is the one of the name at append time; search them all
        // only when the name changed since.
        auto unlinkFrom = [item](TAbArchiveItem** at) {
            for (; *at != nullptr; at = &(*at)->HashNext)
                if (*at == item) {
                    *at = item->HashNext;
                    return true;
                }
            return false;
        };
        if (!unlinkFrom(link))
            for (TAbArchiveItem*& head : Buckets)
                if (unlinkFrom(&head))
                    break;
        // The item is detached from its chain before it is freed, so no chain keeps a pointer to
        // it.
        item->HashNext = nullptr;
        delete item;
    }
    // Every later entry moves down one index.
    Entries.erase(Entries.begin() + index);
}

void TAbArchiveList::Clear() {
    if (OwnsEntries)
        for (TAbArchiveItem* item : Entries)
            delete item;
    Entries.clear();
    // Resetting the heads means no chain can still point at the items that were just freed.
    Buckets.fill(nullptr);
}

}  // namespace orvik
