#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <chrono>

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
    const auto start = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() / 1000);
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

TReplacementFile::TReplacementFile(const std::u16string& name, TFileHandle handle, const std::u16string& target)
    : TFileStream(handle, name), target_(target) {}

TReplacementFile::~TReplacementFile() {
    Close();
    if (!replaced_)
        DeleteFileAt(FileName());
}

bool TReplacementFile::Replace(uint32_t hostMode) {
    if (!detail::SetFinalMode(Handle(), WithUmask(hostMode != 0 ? hostMode : 0666)) || !Close() ||
        !RenameReplacing(FileName(), target_))
        return false;
    replaced_ = true;
    return true;
}

}  // namespace orvik
