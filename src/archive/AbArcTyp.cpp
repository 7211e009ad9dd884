// The archive object's construction, events, state and load.
#include "archive/AbArcTyp.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik {

TAbArchive::TAbArchive(const std::u16string& fileName, uint16_t mode)
    : TAbArchive(fileName, std::make_unique<TFileStream>(fileName, mode)) {
    OpenMode = mode;
}

// A borrowed stream: StreamOwned stays false and ownedStream_ stays empty.
TAbArchive::TAbArchive(TStream* stream, const std::u16string& archiveName) {
    DataStream = stream;
    InitArchive(archiveName);
}

TAbArchive::TAbArchive(const std::u16string& archiveName, std::unique_ptr<TStream> ownedStream)
    : DataStream(ownedStream.get()), StreamOwned(true), ownedStream_(std::move(ownedStream)) {
    InitArchive(archiveName);
}

void TAbArchive::InitArchive(const std::u16string& archiveName) {
    // Routes step progress through this archive, which then forwards it as item progress for
    // ActiveItem.
    OnStepProgress = [this](uint8_t percent, bool& abort) { NotifyStepProgress(percent, abort); };
    // The root folder defaults to the executable's folder; SetRootFolder raises EAbNoSuchDirectory
    // if that folder is missing.
    SetRootFolder(PathPartOf(ExecutableFileName()));
    ArchivePath = archiveName;
}

TAbArchive::~TAbArchive() {
    // Releasing instead of deleting leaves a borrowed stream alive.
    if (!StreamOwned)
        ownedStream_.release();
}

void TAbArchive::ReplaceDataStream(std::unique_ptr<TStream> stream) {
    // Frees the previous stream first when it was owned.
    CloseDataStream();
    DataStream = stream.get();
    ownedStream_ = std::move(stream);
    StreamOwned = true;
}

void TAbArchive::CloseDataStream() {
    if (StreamOwned)
        ownedStream_.reset();
    else
        ownedStream_.release();
    DataStream = nullptr;
}

void TAbArchive::NotifyItemFailure(TAbArchiveItem* item, TAbItemOperation operation, TAbFailureKind kind,
                                   int32_t errorNumber) {
    if (OnItemFailure)
        OnItemFailure(*this, item, operation, kind, errorNumber);
}

void TAbArchive::NotifySaveProgress(uint8_t percent, bool& abort) {
    // Each notifier presets abort to false (and each approver presets allow to true), so work goes
    // on when no handler is set.
    abort = false;
    if (OnSaveProgress)
        OnSaveProgress(*this, percent, abort);
}

void TAbArchive::NotifyOverallProgress(uint8_t percent, bool& abort) {
    abort = false;
    if (OnOverallProgress)
        OnOverallProgress(*this, percent, abort);
}

void TAbArchive::NotifyItemProgress(TAbArchiveItem* item, uint8_t percent, bool& abort) {
    abort = false;
    if (OnItemProgress)
        OnItemProgress(*this, item, percent, abort);
}

void TAbArchive::ApproveOverwrite(std::u16string& name, bool& allow) {
    allow = true;
    if (OnApproveOverwrite)
        OnApproveOverwrite(name, allow);
}

void TAbArchive::ApproveItem(TAbArchiveItem* item, TAbItemOperation operation, bool& allow) {
    allow = true;
    if (OnApproveItem)
        OnApproveItem(*this, item, operation, allow);
}

void TAbArchive::NotifyLoaded() {
    if (OnLoaded)
        OnLoaded(*this);
}

void TAbArchive::NotifyStepProgress(uint8_t percent, bool& abort) {
    abort = false;
    NotifyItemProgress(ActiveItem, percent, abort);
}

void TAbArchive::RequestVolume(int32_t, std::u16string&, bool&) { throw EAbSpanningNotSupported(); }

void TAbArchive::EnsureUsable() const {
    // Only stUnusable blocks work; stReady and stWorking pass.
    if (State == TAbArchiveState::stUnusable)
        throw EAbNoArchive();
}

void TAbArchive::BeginWork() {
    Guard.SetHeld(true);
    State = TAbArchiveState::stWorking;
}

void TAbArchive::EndWork() {
    // Goes back to stReady only from stWorking, so a stUnusable state set during the work is kept.
    if (State == TAbArchiveState::stWorking)
        State = TAbArchiveState::stReady;
    Guard.SetHeld(false);
}

void TAbArchive::Load() {
    EnsureUsable();
    BeginWork();
    // On failure State is still stWorking, so OnLoaded still fires and EndWork returns the archive
    // to stReady before the error is rethrown.
    try {
        ReadDirectory();
        State = TAbArchiveState::stReady;
    } catch (...) {
        NotifyLoaded();
        EndWork();
        throw;
    }
    NotifyLoaded();
    EndWork();
}

void TAbArchive::SetRootFolder(const std::u16string& folder) {
    std::u16string value = folder;
    // Drops one trailing backslash unless it follows a colon: "C:\data\" becomes "C:\data", while
    // "C:\" is kept.
    if (value.size() > 1 && value.back() == u'\\' && value[value.size() - 2] != u':')
        value.pop_back();
    // An empty value skips the check; rootFolder_ changes only after the check passes.
    if (!value.empty() && !FolderExists(value))
        throw EAbNoSuchDirectory();
    rootFolder_ = value;
}

}  // namespace orvik
