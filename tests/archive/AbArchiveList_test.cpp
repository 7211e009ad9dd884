/*
 * Checks TAbArchiveItem's defaults and size limit, and TAbArchiveList's hashed name lookup. The
 * cases cover bucket choice, case folding, which of two equal names wins, how owning and
 * non-owning lists differ, and that removal and Clear leave no item in any chain. Chains are
 * walked directly through Buckets and HashNext to see where each item is linked.
 */
#include "archive/AbArchiveList.h"

#include "archive/AbExcept.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

// Heap items meant for owning lists; the tests never delete them themselves.
TAbArchiveItem* NewItem(const std::u16string& name, TAbItemChange change = TAbItemChange::icUnchanged) {
    auto* item = new TAbArchiveItem;
    item->SetStoredName(name);
    item->PendingChange = change;
    return item;
}

// Counts an item's appearances over all chains.
int ChainAppearances(const TAbArchiveList& list, const TAbArchiveItem* wanted) {
    // Each bool adds 0 or 1, so the count is the number of links to the item across all buckets.
    int found = 0;
    for (TAbArchiveItem* head : list.Buckets)
        for (TAbArchiveItem* item = head; item != nullptr; item = item->HashNext)
            found += item == wanted;
    return found;
}

TEST(ArchiveItem, DefaultsAndSizeLimit) {
    TAbArchiveItem item;
    EXPECT_EQ(TAbItemChange::icUnchanged, item.PendingChange);
    EXPECT_EQ(0, item.GetPackedSize());
    EXPECT_EQ(0, item.GetUnpackedSize());
    EXPECT_EQ(u"", item.GetStoredName());
    EXPECT_EQ(0, item.GetDosDate());
    EXPECT_FALSE(item.IsFolder);
    // 2^32 - 1 is the largest size accepted. 2^32 throws and keeps the old value, while -1 is
    // allowed.
    item.SetUnpackedSize(4294967295LL);
    EXPECT_EQ(4294967295LL, item.GetUnpackedSize());
    EXPECT_THROW(item.SetUnpackedSize(4294967296LL), EAbFileTooLarge);
    EXPECT_EQ(4294967295LL, item.GetUnpackedSize());
    item.SetUnpackedSize(-1);
    EXPECT_EQ(-1, item.GetUnpackedSize());
}

TEST(ArchiveList, BucketOfIsTheElfHashOfTheUpperCaseName) {
    EXPECT_EQ(65, TAbArchiveList::BucketOf(u"a"));
    // As an ELF hash: 65 for 'A', then (65 << 4) + 66 = 1106, and 1106 mod 1021 = 85.
    EXPECT_EQ(85, TAbArchiveList::BucketOf(u"AB"));
    EXPECT_EQ(915, TAbArchiveList::BucketOf(u"setup.ini"));
    EXPECT_EQ(915, TAbArchiveList::BucketOf(u"SETUP.INI"));
    EXPECT_EQ(TAbArchiveList::BucketOf(u"\u00c4rger.txt"), TAbArchiveList::BucketOf(u"\u00e4rger.txt"));
    // Long names keep the hash below 2^28 (the high nibble folds back in).
    const std::u16string longName(300, u'\uffff');
    EXPECT_GE(TAbArchiveList::BucketOf(longName), 0);
    EXPECT_LT(TAbArchiveList::BucketOf(longName), 1021);
}

TEST(ArchiveList, OwningListFindsTheNewestOfEqualNames) {
    TAbArchiveList list(true);
    EXPECT_EQ(0, list.Append(NewItem(u"Dir/File.txt")));
    // Of two names that differ only in case, the later one is found.
    EXPECT_EQ(1, list.Append(NewItem(u"dir/file.TXT")));
    EXPECT_EQ(1, list.IndexOfName(u"Dir/File.txt"));
    EXPECT_EQ(1, list.IndexOfName(u"DIR/FILE.TXT"));
    EXPECT_EQ(-1, list.IndexOfName(u"dir/file"));
    // Only a-z fold for equality although the hash folds every letter.
    list.Append(NewItem(u"\u00c4.txt"));
    EXPECT_EQ(2, list.IndexOfName(u"\u00c4.txt"));
    // This name lands in the same bucket as its upper-case form but does not match it, because
    // equality folds only ASCII letters.
    EXPECT_EQ(-1, list.IndexOfName(u"\u00e4.txt"));

    TAbArchiveItem* second = list.ItemAt(1);
    list.RemoveAt(0);
    // Removal shifts later indices down, and lookups report the new indices.
    EXPECT_EQ(0, list.IndexOfName(u"dir/file.txt"));
    EXPECT_EQ(second, list.ItemAt(0));
    list.RemoveAt(0);
    EXPECT_EQ(-1, list.IndexOfName(u"dir/file.txt"));
    EXPECT_EQ(1, list.Count());
}

TEST(ArchiveList, RemovedItemLeavesEveryChain) {
    TAbArchiveList list(true);
    list.Append(NewItem(u"same"));
    list.Append(NewItem(u"SAME"));
    list.Append(NewItem(u"other"));
    TAbArchiveItem* kept = list.ItemAt(0);
    TAbArchiveItem* renamed = list.ItemAt(2);
    renamed->SetStoredName(u"renamed");  // stays in the chain of "other"
    // Lookup hashes the new name, so it searches a chain the item is not in.
    EXPECT_EQ(-1, list.IndexOfName(u"renamed"));
    list.RemoveAt(1);
    EXPECT_EQ(0, list.IndexOfName(u"same"));
    EXPECT_EQ(1, ChainAppearances(list, kept));
    list.RemoveAt(1);  // unlinked although its name changed
    EXPECT_EQ(0, ChainAppearances(list, renamed));
    EXPECT_EQ(1, list.Count());
}

// A non-owning list builds no chains and scans from index 0, so the earlier of two equal names is
// found. Clear leaves the items alone; here they live on the stack.
TEST(ArchiveList, NonOwningListScansFromTheStart) {
    TAbArchiveItem first, second;
    first.SetStoredName(u"Dir/File.txt");
    second.SetStoredName(u"dir/file.TXT");
    {
        TAbArchiveList list(false);
        list.Append(&first);
        list.Append(&second);
        EXPECT_EQ(0, list.IndexOfName(u"dir/file.txt"));
        for (TAbArchiveItem* head : list.Buckets)
            EXPECT_EQ(nullptr, head);
        list.Clear();
        EXPECT_EQ(0, list.Count());
    }
    EXPECT_EQ(u"Dir/File.txt", first.GetStoredName());  // still alive
}

TEST(ArchiveList, HasLiveNameSkipsDeletedItems) {
    TAbArchiveList list(true);
    list.Append(NewItem(u"a.txt", TAbItemChange::icDeleted));
    // HasLiveName ignores icDeleted items, although IndexOfName still returns them.
    EXPECT_FALSE(list.HasLiveName(u"A.TXT"));
    EXPECT_EQ(0, list.IndexOfName(u"A.TXT"));
    list.Append(NewItem(u"a.txt"));
    EXPECT_TRUE(list.HasLiveName(u"A.TXT"));
    EXPECT_FALSE(list.HasLiveName(u"b.txt"));
}

TEST(ArchiveList, IndexErrorsAndClear) {
    TAbArchiveList list(true);
    list.Append(NewItem(u"x"));
    EXPECT_THROW(list.ItemAt(1), EListError);
    EXPECT_THROW(list.ItemAt(-1), EListError);
    // A failed removal leaves the count unchanged.
    EXPECT_THROW(list.RemoveAt(1), EListError);
    EXPECT_EQ(1, list.Count());
    list.Clear();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(-1, list.IndexOfName(u"x"));
    for (TAbArchiveItem* head : list.Buckets)
        EXPECT_EQ(nullptr, head);
}

}  // namespace
}  // namespace orvik
