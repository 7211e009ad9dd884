// Extraction by the archive object: mask lists, output names below the root
// folder, approvals, progress and item failures.
#include "archive/AbArcTyp.h"

#include "platform/FileSystem.h"
#include "platform/Percent.h"
#include "platform/Text.h"

#include <vector>

namespace orvik {

// An empty exclusion list matches nothing, so every item matching the masks is taken.
void TAbArchive::UnpackMatching(std::u16string_view masks) { UnpackMatchingExcept(masks, u""); }

void TAbArchive::UnpackMatchingExcept(std::u16string_view masks, std::u16string_view exclusions) {
    EnsureUsable();
    const int count = ItemCount();
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        TAbArchiveItem* item = Items.ItemAt(i);
        const bool wanted = MatchesMaskList(item, masks) && !MatchesMaskList(item, exclusions);
        // Folder items are unpacked only when uoMakeFolders is set; file items need only to be
        // wanted.
        if (wanted && ((UnpackOptions & uoMakeFolders) != 0 || !item->IsFolder))
            UnpackAt(i, u"");
        bool abort = false;
        // Progress is reported after every item, extracted or skipped, so an abort takes effect
        // only after the current item is finished.
        NotifyOverallProgress(PercentOf(i + 1, ItemCount()), abort);
        if (abort)
            throw EAbUserAbort();
    }
    bool ignored = false;
    // The final 100 percent report ignores any abort request.
    NotifyOverallProgress(100, ignored);
}

bool TAbArchive::MatchesMaskList(TAbArchiveItem* item, std::u16string_view masks) const {
    size_t start = 0;
    while (start < masks.size()) {
        size_t end = masks.find(u';', start);
        if (end == std::u16string_view::npos)
            end = masks.size();
        // The list is split on ';' and each piece is trimmed: "*.txt; *.doc" tries "*.txt", then
        // "*.doc". A trailing ';' adds no empty mask, because the loop ends once start reaches the
        // size.
        if (ItemMatchesMask(item, Trim(masks.substr(start, end - start))))
            return true;
        start = end + 1;
    }
    return false;
}

bool TAbArchive::ItemMatchesMask(TAbArchiveItem* item, std::u16string_view mask) const {
    std::u16string drive, path, name;
    // The drive is dropped. "C:\docs\*.txt" is split into path "docs\" and name "*.txt", and the
    // item is compared against "docs\*.txt".
    SplitFileSpec(mask, drive, path, name);
    std::u16string stored = item->GetStoredName();
    BackslashSeparators(stored);
    if (item->IsFolder)
        stored = RemoveTrailingBackslash(stored);
    return MatchesFileMask(stored, path + name);
}

void TAbArchive::UnpackAt(int index, const std::u16string& outputName) {
    EnsureUsable();
    TAbArchiveItem* item = Items.ItemAt(index);
    SaveIfPending(item);
    BeginWork();
    try {
        ExtractApproved(index, item, outputName);
    } catch (...) {
        // EndWork runs on both paths, so every BeginWork is paired with one EndWork even when
        // extraction throws.
        EndWork();
        throw;
    }
    EndWork();
}

void TAbArchive::SaveIfPending(TAbArchiveItem* item) {
    // Only the writing side, which this reader does not have, changes items.
    if (item->PendingChange != TAbItemChange::icUnchanged)
        throw EAbException(u"Cannot extract file - the archive has unsaved changes and cannot be written");
}

void TAbArchive::ExtractApproved(int index, TAbArchiveItem* item, const std::u16string& givenName) {
    bool allow = true;
    ApproveItem(item, TAbItemOperation::ioExtract, allow);
    // A veto from the approval handler skips the item silently.
    if (!allow)
        return;
    std::u16string name;
    if (!ResolveOutputName(item, givenName, name))
        return;
    ActiveItem = item;
    try {
        // An Exception raised while unpacking is reported through the item-failure event and then
        // swallowed, so a batch goes on with the next item. Errors from ResolveOutputName (a
        // missing folder, a refused link) are raised outside this try and stop the whole batch.
        UnpackItemAt(index, name);
    } catch (const Exception& error) {
        const TAbFailure failure = ClassifyException(error);
        NotifyItemFailure(item, TAbItemOperation::ioExtract, failure.Kind, failure.ErrorNumber);
    }
}

namespace {

// A stored path made safe to place below the root folder: no drive, UNC
// share or stream prefix, no leading separators, no "." or ".." segments.
std::u16string ConfinedPath(const std::u16string& path) {
    std::vector<std::u16string> segments;
    size_t start = 0;
    // For a UNC path the first two kept segments, the server and the share, are dropped:
    // "\\srv\share\a\..\b.txt" gives "a\b.txt". A ".." is simply dropped and does not remove the
    // segment before it.
    const size_t skip = path.starts_with(u"\\\\") ? 2 : 0;  // UNC server and share
    // The loop runs up to end == size, so the last segment is also cut off and checked.
    for (size_t end = 0; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != u'\\')
            continue;
        std::u16string segment = path.substr(start, end - start);
        start = end + 1;
        if (const size_t colon = segment.rfind(u':'); colon != std::u16string::npos)
            segment.erase(0, colon + 1);
        if (segment.empty() || segment == u"." || segment == u"..")
            continue;
        segments.push_back(std::move(segment));
    }
    std::u16string result;
    for (size_t i = skip; i < segments.size(); ++i)
        result += (result.empty() ? u"" : u"\\") + segments[i];
    // A trailing backslash, which marks a folder, is kept.
    if (!result.empty() && path.ends_with(u'\\'))
        result += u'\\';
    return result;
}

#ifndef _WIN32
// Refuses an output name whose path below the root goes through a symbolic
// link: a link made by an earlier entry would lead the write elsewhere.
void RefuseLinksOnTheWay(const std::u16string& root, const std::u16string& name) {
    const std::u16string path = RemoveTrailingBackslash(name);
    // Only the parts below the root are tested, so links inside the root folder itself are
    // accepted.
    size_t end = name.starts_with(root) ? root.size() : 0;
    for (;;) {
        end = path.find(u'\\', end);
        // Each prefix that ends before a backslash is tested, then the whole path. A link already
        // standing at the target name is therefore refused too.
        const std::u16string part = path.substr(0, end);
        if (IsSymbolicLink(part))
            throw EAbException(u"Cannot extract file - the path goes through the link " + FromUtf8(ToHostPath(part)));
        if (end == std::u16string::npos)
            return;
        ++end;
    }
}
#endif

}  // namespace

std::u16string TAbArchive::RelativeOutputName(TAbArchiveItem* item) const {
    std::u16string name = item->GetStoredName();
    if (item->IsFolder)
        name = RemoveTrailingBackslash(name);
    BackslashSeparators(name);
    if ((UnpackOptions & uoKeepPaths) != 0)
        return ConfinedPath(name);
    name = NamePartOf(name);
    // Without uoKeepPaths only the name part is kept; "." or ".." becomes empty, which resolves to
    // the root folder itself.
    return name == u"." || name == u".." ? u"" : name;
}

bool TAbArchive::ResolveOutputName(TAbArchiveItem* item, const std::u16string& givenName, std::u16string& name) {
    name = givenName.empty() ? RelativeOutputName(item) : givenName;
    // ConfinedPath never leaves a ':' or a "\\", so a kept path always lands below the root. Only
    // an absolute name given by the caller is used as it is.
    if (PathKindOf(name) != TAbPathKind::pkAbsolute)
        name = AddFolderSeparator(RootFolder()) + name;
#ifndef _WIN32
    if (MadeLinks)
        RefuseLinksOnTheWay(AddFolderSeparator(RootFolder()), name);
#endif
    const std::u16string folder = FolderPartOf(name);
    if (!folder.empty() && !FolderExists(folder)) {
        if ((UnpackOptions & uoMakeFolders) == 0)
            throw EAbNoSuchDirectory();
        MakeFolderChain(folder);
    }
    bool allow = true;
    // Without a handler, or when the file does not exist, allow stays true and an existing file is
    // overwritten.
    if (OnApproveOverwrite && FileExists(name))
        ApproveOverwrite(name, allow);
    return allow;
}

}  // namespace orvik
