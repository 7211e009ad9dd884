#include "platform/SingleRun.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace orvik {

namespace {

// Whether the open file is still the one of that name: the holder removes
// it as it ends, between another run's open and its lock.
bool StillNamed(int file, const std::string& path) {
    struct stat opened {
    }, named{};
    return ::fstat(file, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
           opened.st_dev == named.st_dev;
}

}  // namespace

// The lock goes with the process, however it ends; the file goes with the
// run that holds it, so that nothing stays in the temporary folder.
TSingleRun::TSingleRun(const std::u16string& name) : lockFile_(ToHostPath(TempPath() + name + u".lock")) {
    for (;;) {
        const int file = ::open(lockFile_.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (file < 0)
            return;
        if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
            first_ = errno != EWOULDBLOCK;
            ::close(file);
            return;
        }
        if (StillNamed(file, lockFile_)) {
            handle_ = file;
            return;
        }
        ::close(file);
    }
}

TSingleRun::~TSingleRun() {
    if (handle_ < 0)
        return;
    ::unlink(lockFile_.c_str());
    ::close(static_cast<int>(handle_));
}

void TSingleRun::ShowOtherRun() const {}

}  // namespace orvik
