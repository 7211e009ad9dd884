/*
 * Runs a program found through PATH, feeds it the given input on stdin, and collects its stdout
 * and stderr together as one output string. RunProgram creates two TPipe objects and tells
 * posix_spawnp to dup their child-side ends onto descriptors 0, 1 and 2. It then closes its own
 * copies of those ends, so each side sees end-of-file once the other side is done. WriteAll sends
 * the input while SIGPIPE is ignored, ReadAll drains the output until end-of-file, and waitpid
 * reaps the child for its exit code. When the spawn fails, RaiseStartError throws EOSError, and
 * the TPipe destructors close whatever ends are still open.
 */
#include "platform/Process.h"

#include "platform/Exceptions.h"
#include "platform/Text.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>

// Passed to posix_spawnp so the child inherits this process's environment.
extern char** environ;

namespace orvik {

namespace {

[[noreturn]] void RaiseStartError(const std::string& program, int error) {
    // The code carried by the exception is the raw errno value, not a mapped Windows code.
    throw EOSError(FromUtf8(program + " cannot be started: " + std::strerror(error)), uint32_t(error));
}

// Owns both ends of one pipe; -1 marks a closed end, so closing an end early and then destroying
// the pipe never closes a descriptor twice.
class TPipe {
public:
    TPipe() {
        if (pipe(ends_) != 0)
            RaiseStartError("a pipe", errno);
    }
    ~TPipe() {
        CloseRead();
        CloseWrite();
    }
    int Read() const { return ends_[0]; }
    int Write() const { return ends_[1]; }
    void CloseRead() { Close(ends_[0]); }
    void CloseWrite() { Close(ends_[1]); }

private:
    // Takes the slot by reference so that it becomes -1 after closing.
    static void Close(int& end) {
        if (end >= 0)
            close(end);
        end = -1;
    }
    int ends_[2] = {-1, -1};
};

// A program that ends without reading its input must not end this one with
// SIGPIPE: the write fails with EPIPE instead.
void WriteAll(int fd, const std::string& bytes) {
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    // The previous disposition is kept and restored once the loop ends.
    sigaction(SIGPIPE, &ignore, &previous);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried; any other failure, or a write of zero bytes, stops the
        // loop and leaves the rest unsent.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    sigaction(SIGPIPE, &previous, nullptr);
}

// Ends at end-of-file, which comes only after every write end of the pipe is closed, or on a read
// error; either way it returns what has been gathered so far.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buffer, size_t(n));
    }
}

}  // namespace

TProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input) {
    TPipe in, out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.Read(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.Write(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.Write(), STDERR_FILENO);
    // The child must not hold the write end of its own stdin pipe, or its reads would never reach
    // end-of-file.
    posix_spawn_file_actions_addclose(&actions, in.Write());
    posix_spawn_file_actions_addclose(&actions, out.Read());
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // Returns an error number rather than setting errno, so the value goes straight to
    // RaiseStartError.
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        RaiseStartError(arguments[0], error);
    in.CloseRead();
    // While this process still holds the output pipe's write end, ReadAll would block forever.
    out.CloseWrite();
    // Input first: what it is given here (a password) fits the pipe's buffer.
    WriteAll(in.Write(), input);
    // Closing the write end gives the child end-of-file on stdin.
    in.CloseWrite();
    TProgramResult result;
    result.output = ReadAll(out.Read());
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by a signal is reported as 128 plus the signal number, so SIGKILL (9) gives
    // 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace orvik
