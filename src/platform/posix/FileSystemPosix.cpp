/*
 * Implements the file system calls with POSIX calls on host paths from ToHostPath, made to act
 * like their Windows counterparts: the owner's write bit stands for read-only, deleting refuses
 * folders and read-only files, and moving never replaces a target. Failures leave their reason in
 * errno; Fail sets it where the code itself refuses. Copies and moves save errno before closing
 * descriptors, so the close cannot overwrite it. Copying goes through the kernel's copy_file_range
 * and falls back to reading and writing.
 */
#include "platform/FileSystem.h"

#include "platform/Text.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <filesystem>
#include <system_error>
#include <vector>

namespace orvik {

namespace {

bool Stat(const std::u16string& path, struct stat& info) { return ::stat(ToHostPath(path).c_str(), &info) == 0; }

// Only the owner's write bit counts: a file that only its group may write reads as read-only.
bool IsReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

// Returns false so that callers can write return Fail(code) in one step.
bool Fail(int error) {
    errno = error;
    return false;
}

bool CopyByReading(int from, int to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // write may take fewer bytes than offered, so the loop sends the rest; an interrupted
        // write adds nothing and is tried again.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno != EINTR)
                return false;
            done += put < 0 ? 0 : put;
        }
    }
}

// The kernel copies without a round trip through our memory; where the file
// systems cannot, the copy goes on by reading and writing from the same
// offsets.
bool CopyContents(int from, int to) {
    // Each call asks for up to 1 GiB; a result of 0 means the end of the source.
    constexpr size_t kChunk = 1 << 30;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, kChunk, 0);
        if (copied == 0)
            return true;
        if (copied > 0 || errno == EINTR)
            continue;
        // With null offsets the descriptors' own offsets have moved on, so CopyByReading carries
        // on from the first byte not yet copied.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
            return CopyByReading(from, to);
        return false;
    }
}

// Copies the bytes, the permissions and the last-write time, as CopyFileW.
bool CopyOpenFile(int from, const std::string& target, bool failIfExists) {
    struct stat info {};
    if (::fstat(from, &info) != 0)
        return false;
    // A folder source is refused with EACCES, as CopyFileW refuses it.
    if (S_ISDIR(info.st_mode))
        return Fail(EACCES);
    // With failIfExists, O_EXCL makes the open fail with EEXIST when the target exists.
    const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0), 0666);
    if (to < 0)
        return false;
    // The times are read before the copy and set on the target last, because writing would change
    // its modification time.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    const bool copied = CopyContents(from, to) && ::fchmod(to, info.st_mode & 07777) == 0 && ::futimens(to, times) == 0;
    // errno is saved before close, which could change it.
    const int error = errno;
    ::close(to);
    return copied || Fail(error);
}

}  // namespace

bool FileExists(const std::u16string& path) {
    struct stat info {};
    return Stat(path, info) && !S_ISDIR(info.st_mode);
}

int64_t FileSizeAt(const std::u16string& path) {
    struct stat info {};
    return Stat(path, info) && !S_ISDIR(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
}

bool DirectoryExists(const std::u16string& path) {
    struct stat info {};
    return Stat(path, info) && S_ISDIR(info.st_mode);
}

uint32_t GetAttributes(const std::u16string& path) {
    struct stat info {};
    if (!Stat(path, info))
        return kInvalidAttributes;
    // Every file reads as archive, as no host bit records that attribute.
    return (S_ISDIR(info.st_mode) ? faDirectory : faArchive) | (IsReadOnly(info) ? faReadOnly : 0);
}

// Only the read-only bit has a host equivalent: the owner's write permission.
bool SetAttributes(const std::u16string& path, uint32_t attributes) {
    struct stat info {};
    if (!Stat(path, info))
        return false;
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // Clearing read-only gives back only the owner's write bit; setting it takes away all three
    // write bits.
    const mode_t mode = (attributes & faReadOnly) ? info.st_mode & ~writable : info.st_mode | S_IWUSR;
    return ::chmod(ToHostPath(path).c_str(), mode & 07777) == 0;
}

bool CreateDir(const std::u16string& path) { return ::mkdir(ToHostPath(path).c_str(), 0777) == 0; }

bool CopyFileTo(const std::u16string& source, const std::u16string& target, bool failIfExists) {
    const int from = ::open(ToHostPath(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return false;
    const bool copied = CopyOpenFile(from, ToHostPath(target), failIfExists);
    const int error = errno;
    ::close(from);
    return copied || Fail(error);
}

bool RenameReplacing(const std::u16string& source, const std::u16string& target) {
    return ::rename(ToHostPath(source).c_str(), ToHostPath(target).c_str()) == 0;
}

bool SetHostMode(const std::u16string& path, uint32_t mode) {
    return ::chmod(ToHostPath(path).c_str(), static_cast<mode_t>(mode)) == 0;
}

// The only way to read the umask is to set it; it is set back at once.
uint32_t WithUmask(uint32_t mode) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022, 0666 becomes 0644.
    return mode & ~static_cast<uint32_t>(mask);
}

bool RenameFileNoReplace(const std::u16string& source, const std::u16string& target) {
    const std::string from = ToHostPath(source);
    const std::string to = ToHostPath(target);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL or ENOSYS means the kernel or file system lacks RENAME_NOREPLACE; any other error is
    // the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat info {};
    // lstat counts a symbolic link, even one pointing nowhere, as an existing target.
    if (::lstat(to.c_str(), &info) == 0)
        return Fail(EEXIST);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// MoveFileW never replaces an existing target and moves files across
// devices by copying.
bool MoveFileTo(const std::u16string& source, const std::u16string& target) {
    if (RenameFileNoReplace(source, target))
        return true;
    // Only a file that fails because it crosses devices falls back to copy and delete; copying
    // with failIfExists keeps the rule against replacing.
    if (errno != EXDEV || DirectoryExists(source))
        return false;
    // The source is deleted only after the copy has succeeded.
    return CopyFileTo(source, target, true) && DeleteFileAt(source);
}

bool RemoveEmptyFolder(const std::u16string& path) { return ::rmdir(ToHostPath(path).c_str()) == 0; }

bool IsSymbolicLink(const std::u16string& path) {
    struct stat info;
    return ::lstat(ToHostPath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool MakeSymbolicLink(const std::string& target, const std::u16string& path) {
    const std::string link = ToHostPath(path);
    // Any entry already at the link's path is removed first; a missing one is not an error.
    if (::unlink(link.c_str()) != 0 && errno != ENOENT)
        return false;
    return ::symlink(target.c_str(), link.c_str()) == 0;
}

// Like DeleteFileW: folders and read-only files are not deleted.
bool DeleteFileAt(const std::u16string& path) {
    struct stat info {};
    if (!Stat(path, info))
        return false;
    if (S_ISDIR(info.st_mode) || IsReadOnly(info))
        return Fail(EACCES);
    return ::unlink(ToHostPath(path).c_str()) == 0;
}

bool DeleteFolderTree(const std::u16string& folder) {
    std::error_code error;
    const std::uintmax_t removed = std::filesystem::remove_all(ToHostPath(folder), error);
    // A path that did not exist removes nothing and so returns false.
    return !error && removed > 0;
}

bool FlushHandle(TFileHandle handle) { return ::fsync(static_cast<int>(handle)) == 0; }

std::u16string GetCurrentDir() {
    std::vector<char> buffer(4096);
    // A path longer than the 4096-byte buffer makes getcwd fail, giving an empty string.
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return u"";
    return FromHostPath(buffer.data());
}

bool SetCurrentDir(const std::u16string& path) { return ::chdir(ToHostPath(path).c_str()) == 0; }

std::u16string ExecutableFileName() {
    std::vector<char> buffer(4096);
    // readlink does not end the text with a zero, so only the returned length is used; one byte of
    // the buffer is kept spare.
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return length <= 0 ? u"" : FromHostPath(std::string(buffer.data(), static_cast<size_t>(length)));
}

}  // namespace orvik
