#include "platform/Shell.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include <sstream>
#include <vector>

namespace orvik {

// ORVIK_SYSTEM_DIR names the folder (a Windows path, or a host path that is
// mapped); without it the folder is where Wine keeps it.
std::u16string SystemFolder() {
    const char* configured = std::getenv("ORVIK_SYSTEM_DIR");
    if (configured == nullptr || *configured == '\0')
        return u"C:\\windows\\system32";
    return *configured == '/' ? FromHostPath(configured) : FromUtf8(configured);
}

namespace {

std::vector<std::string> SplitArguments(const std::u16string& parameters) {
    std::vector<std::string> arguments;
    std::istringstream words(ToUtf8(parameters));
    for (std::string word; words >> word;)
        arguments.push_back(word);
    return arguments;
}

// Runs in the grandchild: never returns. An exec failure is sent back
// through the pipe as errno.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                       int report) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (folder.empty() || ::chdir(folder.c_str()) == 0)
        ::execv(program.c_str(), argv.data());
    const int error = errno;
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

// Starts the program detached (double fork, so no zombie remains) and
// reports whether it could be started.
bool ShellOpen(const std::u16string& file, const std::u16string& parameters, const std::u16string& folder) {
    const std::string program = ToHostPath(file);
    const std::vector<std::string> arguments = SplitArguments(parameters);
    const std::string workFolder = folder.empty() ? "" : ToHostPath(folder);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            Exec(program, arguments, workFolder, report[1]);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int error = 0;
    int status = 0;
    const bool forked =
        child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool execFailed = forked && ::read(report[0], &error, sizeof error) == sizeof error;
    ::close(report[0]);
    return forked && !execFailed;
}

}  // namespace orvik
