// One run at a time for each name, while the object lives: a named object
// of the user's session (Windows), an exclusive lock on a file of that name
// in the temporary folder (POSIX).
#pragma once

#include <cstdint>
#include <string>

namespace orvik {

class TSingleRun {
public:
    explicit TSingleRun(const std::u16string& name);
    ~TSingleRun();
    TSingleRun(const TSingleRun&) = delete;
    TSingleRun& operator=(const TSingleRun&) = delete;

    // False when another run holds the name. A name that cannot be taken
    // for another reason never refuses a run.
    bool First() const { return first_; }
    // Brings the other run's window to the front, when it has one.
    void ShowOtherRun() const;

private:
    bool first_ = true;
    intptr_t handle_ = -1;       // the named object or the locked file
    uint32_t otherProcess_ = 0;  // the run that holds the name (Windows)
    std::string lockFile_;       // the host path of the locked file (POSIX)
};

}  // namespace orvik
