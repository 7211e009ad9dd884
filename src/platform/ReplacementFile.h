// A file written under a temporary name beside its target, then renamed over
// it once complete: nobody sees the target half-written, a failure leaves a
// file already there as it was, and the rename never copies a byte. Until
// then only the owner can open it (mode 0600 on POSIX, a hidden file on
// Windows).
#pragma once

#include "platform/FileStream.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace orvik {

// What a file gets once complete, set on the open file (no lookup of its
// name again).
struct TFileFinish {
    uint32_t HostMode = 0;             // POSIX permission bits, the umask applied; 0: 0666
    uint32_t Attributes = 0;           // Windows attribute bits; read-only also takes POSIX write bits away
    std::optional<int64_t> WriteTime;  // 100-ns ticks since 1601 UTC; none: the time of writing
};

class TReplacementFile : public TFileStream {
public:
    // A new file in the target's folder, open for reading and writing; null
    // when none can be made there, LastOSError() telling why.
    static std::unique_ptr<TReplacementFile> Create(const std::u16string& target);
    // In a folder only this process writes to, the file is written under the
    // target's own name when no file has it (one name looked up, not three:
    // lookups cost, under Wine above all); beside it otherwise.
    static std::unique_ptr<TReplacementFile> CreateInPlace(const std::u16string& target);
    // Deletes the temporary file unless it has replaced the target.
    ~TReplacementFile() override;
    // Gives the file what it keeps, closes it and renames it over the
    // target. False on failure, LastOSError() telling why: the target is
    // then as it was.
    bool Replace(const TFileFinish& finish);

private:
    TReplacementFile(const std::u16string& name, TFileHandle handle, const std::u16string& target);
    std::u16string target_;
    bool replaced_ = false;
};

namespace detail {
// Creates the file only when no file has its name yet, owner-only; the
// invalid handle on failure.
TFileHandle CreatePrivateFile(const std::u16string& name);
// Gives the open file what it keeps once complete; on Windows this also
// clears the hidden attribute it was made with.
bool SetFinalMode(TFileHandle handle, const TFileFinish& finish);
}  // namespace detail

}  // namespace orvik
