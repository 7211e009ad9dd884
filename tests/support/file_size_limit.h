// A cap on the size of every file this process writes, for the life of the
// object: the way a test makes a copy fail midway, as on a full disk,
// without a small drive of its own. POSIX only (RLIMIT_FSIZE); a write past
// the cap fails with EFBIG instead of raising SIGXFSZ.
#pragma once

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace orvik::test {

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(uint64_t bytes) : previousSignal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int);
};

}  // namespace orvik::test
#endif
