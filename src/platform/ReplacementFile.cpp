#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "platform/Text.h"

namespace orvik {

namespace {

constexpr uint32_t kFileExists = 80;  // ERROR_FILE_EXISTS, also EEXIST's code
constexpr uint32_t kNameCount = 0xFFFF;

// The folder part of a Windows path, with its final backslash.
std::u16string FolderOf(const std::u16string& path) {
    const size_t last = path.find_last_of(u"\\/:");
    return last == std::u16string::npos ? u"" : path.substr(0, last + 1);
}

}  // namespace

// Names as GetTempFileNameW makes them ("Orv<hex>.tmp"), from a time-based
// start, counting on while a name is taken.
std::unique_ptr<TReplacementFile> TReplacementFile::Create(const std::u16string& target) {
    const std::u16string base = FolderOf(target) + u"Orv";
    // The high-resolution counter, not the C++ clock: that one brings the
    // threads library into the installer stub.
    TRandom counter;
    counter.Randomize();
    const uint32_t start = counter.Seed();
    for (uint32_t attempt = 0; attempt < kNameCount; ++attempt) {
        const std::u16string name = base + Format(u"%x.tmp", {(start + attempt) % kNameCount + 1});
        const TFileHandle handle = detail::CreatePrivateFile(name);
        if (handle != kInvalidFileHandle)
            return std::unique_ptr<TReplacementFile>(new TReplacementFile(name, handle, target));
        if (LastOSError() != kFileExists)
            return nullptr;
    }
    return nullptr;
}

std::unique_ptr<TReplacementFile> TReplacementFile::CreateInPlace(const std::u16string& target) {
    const TFileHandle handle = detail::CreatePrivateFile(target);
    if (handle != kInvalidFileHandle)
        return std::unique_ptr<TReplacementFile>(new TReplacementFile(target, handle, target));
    return LastOSError() == kFileExists ? Create(target) : nullptr;
}

TReplacementFile::TReplacementFile(const std::u16string& name, TFileHandle handle, const std::u16string& target)
    : TFileStream(handle, name), target_(target) {}

TReplacementFile::~TReplacementFile() {
    Close();
    if (!replaced_)
        DeleteFileAt(FileName());
}

bool TReplacementFile::Replace(const TFileFinish& finish) {
    if (!detail::SetFinalMode(Handle(), finish) || !Close() ||
        (FileName() != target_ && !RenameReplacing(FileName(), target_)))
        return false;
    replaced_ = true;
    return true;
}

}  // namespace orvik
