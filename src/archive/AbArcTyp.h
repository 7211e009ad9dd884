// The format-neutral archive object: loads the directory through its format
// and extracts the items that match a mask list below a root folder.
// Defined in two files: AbArcTyp.cpp (construction, events, state, load) and
// AbArchiveUnpack.cpp (mask lists, output names, extraction of items).
#pragma once

#include "archive/AbArchiveItem.h"
#include "archive/AbArchiveList.h"
#include "archive/AbExcept.h"
#include "archive/AbProgressEvent.h"
#include "archive/AbUtils.h"
#include "platform/Stream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvik {

enum class TAbArchiveState : uint8_t { stUnusable = 0, stReady = 1, stWorking = 2 };

// One-byte sets. uoPrivateFolder: the root folder is new and only this
// process writes to it, so entries are written under their own names.
enum TAbUnpackOption : uint8_t { uoMakeFolders = 1 << 0, uoKeepPaths = 1 << 1, uoPrivateFolder = 1 << 2 };
using TAbUnpackOptions = uint8_t;

// What an approval or failure is about; a reader only extracts (the value
// keeps its number from the writing side's list).
enum class TAbItemOperation : uint8_t { ioExtract = 2 };

class TAbArchive;

using TAbArchiveItemFailureEvent = std::function<void(
    TAbArchive& sender, TAbArchiveItem* item, TAbItemOperation operation, TAbFailureKind kind, int32_t errorNumber)>;
using TAbArchiveProgressEvent = std::function<void(TAbArchive& sender, uint8_t percent, bool& abort)>;
using TAbArchiveItemProgressEvent =
    std::function<void(TAbArchive& sender, TAbArchiveItem* item, uint8_t percent, bool& abort)>;
using TAbArchiveItemConfirmEvent =
    std::function<void(TAbArchive& sender, TAbArchiveItem* item, TAbItemOperation operation, bool& allow)>;
using TAbConfirmOverwriteEvent = std::function<void(std::u16string& name, bool& allow)>;
using TAbArchiveEvent = std::function<void(TAbArchive& sender)>;
using TAbRequestImageEvent =
    std::function<void(TAbArchive& sender, int32_t volume, bool& abort, std::u16string& volumeName)>;

class TAbArchive {
public:
    // Opens the file with the mode (EFOpenError when it cannot) and owns it.
    TAbArchive(const std::u16string& fileName, uint16_t mode);
    // Reads from the stream, which stays the caller's.
    TAbArchive(TStream* stream, const std::u16string& archiveName);
    // Frees the items, and the stream when owned; never saves.
    virtual ~TAbArchive();
    TAbArchive(const TAbArchive&) = delete;
    TAbArchive& operator=(const TAbArchive&) = delete;

    // Virtual operations in slot order (the writing side is not provided).
    // Whether the format is one the program can extract (the zip archive
    // answers true); it keeps the first slot, and nothing here asks it yet.
    virtual bool CapabilityFlag() const { return false; }
    virtual void UnpackItemAt(int index, const std::u16string& outputName) = 0;
    virtual void UnpackItemToStreamAt(int index, TStream* stream) = 0;
    virtual void ReadDirectory() = 0;
    virtual void VerifyItemAt(int index) = 0;
    virtual void NotifyItemFailure(TAbArchiveItem* item, TAbItemOperation operation, TAbFailureKind kind,
                                   int32_t errorNumber);
    virtual void NotifySaveProgress(uint8_t percent, bool& abort);
    virtual void NotifyOverallProgress(uint8_t percent, bool& abort);
    virtual void NotifyItemProgress(TAbArchiveItem* item, uint8_t percent, bool& abort);
    // Asked only while OnApproveOverwrite is set: looking for the file costs.
    virtual void ApproveOverwrite(std::u16string& name, bool& allow);
    virtual void ApproveItem(TAbArchiveItem* item, TAbItemOperation operation, bool& allow);
    virtual void NotifyLoaded();
    virtual void NotifyStepProgress(uint8_t percent, bool& abort);
    virtual int64_t GetSplitSize() const { return SplitSize; }
    virtual void SetSplitSize(int64_t value) { SplitSize = value; }
    virtual void Load();
    // Another image of a spanned set; the base raises EAbSpanningNotSupported.
    virtual void RequestVolume(int32_t imageNumber, std::u16string& imageName, bool& abort);

    void UnpackMatching(std::u16string_view masks);
    void UnpackMatchingExcept(std::u16string_view masks, std::u16string_view exclusions);
    // Extracts one item; an empty name lets ResolveOutputName choose.
    void UnpackAt(int index, const std::u16string& outputName);
    bool ResolveOutputName(TAbArchiveItem* item, const std::u16string& givenName, std::u16string& name);
    // Raises EAbNoSuchDirectory (keeping the old value) for a missing folder.
    void SetRootFolder(const std::u16string& folder);
    const std::u16string& RootFolder() const { return rootFolder_; }
    int ItemCount() const { return Items.Count(); }
    int IndexOfItem(TAbArchiveItem* item) const { return Items.IndexOfName(item->GetStoredName()); }
    bool MatchesMaskList(TAbArchiveItem* item, std::u16string_view masks) const;
    bool ItemMatchesMask(TAbArchiveItem* item, std::u16string_view mask) const;

    TStream* DataStream = nullptr;
    TAbArchiveState State = TAbArchiveState::stReady;
    std::u16string ArchivePath;
    TAbArchiveItem* ActiveItem = nullptr;
    TAbUnpackOptions UnpackOptions = 0;
    TAbArchiveList Items{true};
    uint16_t OpenMode = 0;
    bool StreamOwned = false;
    // Set once an entry has become a symbolic link: from then on no entry
    // may be written through one.
    bool MadeLinks = false;
    TAbPadLock Guard;
    bool MultiVolume = false;

    // Writing side, kept because the span stream reads the split size and
    // reports its writing progress here; this reader never writes.
    int64_t SplitSize = 0;
    TAbArchiveProgressEvent OnSaveProgress;

    TAbArchiveItemFailureEvent OnItemFailure;
    TAbArchiveProgressEvent OnOverallProgress;
    TAbArchiveItemProgressEvent OnItemProgress;
    TAbArchiveItemConfirmEvent OnApproveItem;
    TAbConfirmOverwriteEvent OnApproveOverwrite;
    TAbArchiveEvent OnLoaded;
    // Set at creation to this archive's NotifyStepProgress.
    TAbProgressEvent OnStepProgress;
    TAbRequestImageEvent OnVolumeRequest;

protected:
    // For formats that open the stream themselves and own it.
    TAbArchive(const std::u16string& archiveName, std::unique_ptr<TStream> ownedStream);
    // The archive reads from (and owns) another stream from now on.
    void ReplaceDataStream(std::unique_ptr<TStream> stream);
    // Frees the stream when owned; DataStream is null until the next one.
    void CloseDataStream();
    void EnsureUsable() const;
    void BeginWork();
    void EndWork();

private:
    void InitArchive(const std::u16string& archiveName);
    void SaveIfPending(TAbArchiveItem* item);
    void ExtractApproved(int index, TAbArchiveItem* item, const std::u16string& givenName);
    std::u16string RelativeOutputName(TAbArchiveItem* item) const;

    std::unique_ptr<TStream> ownedStream_;
    std::u16string rootFolder_;
};

}  // namespace orvik
