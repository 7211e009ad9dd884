// File streams over descriptors. The host has no share modes, so only the
// access part of the mode is used.
#include "platform/FileStream.h"

#include "platform/Exceptions.h"
#include "platform/FileOpenError.h"
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

namespace orvik {

namespace {

int AccessFlags(uint16_t mode) {
    // Only the low four bits choose the access; share-mode bits above them are ignored, and any
    // other access value opens read-only.
    switch (mode & 0x0F) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
    }
}

// Folders open on the host but not on Windows.
int OpenFile(const std::string& path, int flags) {
    // New files ask for 0666, which the umask then narrows; O_CLOEXEC keeps the descriptor out of
    // programs started later.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    struct stat info {};
    // A folder opens on the host, so it is closed and reported as EISDIR, as a failed open would
    // be on Windows.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

}  // namespace

TFileStream::TFileStream(const std::u16string& fileName, uint16_t mode) : fileName_(fileName), handle_(-1) {
    // The whole mode is compared with fmCreate, which creates or empties the file and opens it for
    // reading and writing.
    const bool create = mode == fmCreate;
    handle_ = OpenFile(ToHostPath(fileName), create ? O_RDWR | O_CREAT | O_TRUNC : AccessFlags(mode));
    if (handle_ < 0)
        RaiseFileOpenError(fileName, create, LastOSError());
}

TFileStream::~TFileStream() { Close(); }

bool TFileStream::Close() {
    if (handle_ == kInvalidFileHandle)
        return true;
    // The handle is cleared before closing, so a second Close returns true without closing again.
    const int fd = static_cast<int>(std::exchange(handle_, kInvalidFileHandle));
    return ::close(fd) == 0;
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    ssize_t got;
    do
        got = ::read(static_cast<int>(handle_), buffer, static_cast<size_t>(count));
    while (got < 0 && errno == EINTR);
    // Interrupted calls are retried; any other error returns 0, just like the end of the file.
    return got < 0 ? 0 : static_cast<int32_t>(got);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    if (count <= 0)
        return 0;
    ssize_t put;
    do
        put = ::write(static_cast<int>(handle_), buffer, static_cast<size_t>(count));
    while (put < 0 && errno == EINTR);
    return put < 0 ? 0 : static_cast<int32_t>(put);
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // The enum's values 0, 1 and 2 index this table directly.
    return ::lseek(static_cast<int>(handle_), offset, kWhence[static_cast<int>(origin)]);
}

// Like SetEndOfFile at the new size: the position ends there too.
void TFileStream::SetSize(int64_t newSize) {
    // ftruncate leaves the offset alone, so the Seek moves it to the new end.
    if (::ftruncate(static_cast<int>(handle_), newSize) != 0 || Seek(newSize, TSeekOrigin::soBeginning) != newSize)
        RaiseLastOSError(LastOSError());
}

}  // namespace orvik
