// A stream over an OS file, opened with the run-time library's mode numbers.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <string>

namespace orvik {

// Open modes: an access value or'ed with a share value, or fmCreate.
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFFFF;

// Native file handle (HANDLE on Windows, a descriptor on POSIX).
using TFileHandle = intptr_t;
// -1 on POSIX, INVALID_HANDLE_VALUE on Windows.
constexpr TFileHandle kInvalidFileHandle = -1;

class TFileStream : public TStream {
public:
    // Opening failure raises EFOpenError, creation failure EFCreateError;
    // both name the file and the OS reason. Sharing is enforced on Windows.
    TFileStream(const std::u16string& fileName, uint16_t mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;

    const std::u16string& FileName() const { return fileName_; }
    TFileHandle Handle() const { return handle_; }

protected:
    // Takes over a handle already open on the file.
    TFileStream(TFileHandle handle, const std::u16string& fileName) : fileName_(fileName), handle_(handle) {}
    // Closes the file now; false when the OS reports a failure, such as a
    // delayed write error.
    bool Close();

private:
    std::u16string fileName_;
    TFileHandle handle_;
};

}  // namespace orvik
