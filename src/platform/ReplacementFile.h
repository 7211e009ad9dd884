// A file written under a temporary name beside its target, then renamed over
// it once complete: nobody sees the target half-written, a failure leaves a
// file already there as it was, and the rename never copies a byte. Until
// then only the owner can open it (mode 0600 on POSIX, a hidden file on
// Windows).
#pragma once

#include "platform/FileStream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvik {

class TReplacementFile : public TFileStream {
public:
    // A new file in the target's folder, open for reading and writing; null
    // when none can be made there, LastOSError() telling why.
    static std::unique_ptr<TReplacementFile> Create(const std::u16string& target);
    // Deletes the temporary file unless it has replaced the target.
    ~TReplacementFile() override;
    // Gives the file its permission bits (WithUmask(hostMode), 0666 for 0;
    // Windows has none), closes it and renames it over the target. False on
    // failure, LastOSError() telling why: the target is then as it was.
    bool Replace(uint32_t hostMode);

private:
    TReplacementFile(const std::u16string& name, TFileHandle handle, const std::u16string& target);
    std::u16string target_;
    bool replaced_ = false;
};

namespace detail {
// Creates the file only when no file has its name yet, owner-only; the
// invalid handle on failure.
TFileHandle CreatePrivateFile(const std::u16string& name);
// Gives the open file what it keeps once complete: its POSIX permission
// bits; on Windows, the hidden attribute cleared.
bool SetFinalMode(TFileHandle handle, uint32_t mode);
}  // namespace detail

}  // namespace orvik
