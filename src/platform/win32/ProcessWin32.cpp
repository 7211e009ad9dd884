/*
 * Runs a program to completion and captures what it prints. RunProgram quotes each argument into
 * one command line, feeds the child's standard input from one pipe and takes its output and error
 * from another, writes the input, reads until the output ends, then waits and returns the exit
 * code. THandle closes each pipe end on every way out, including a failed start, which raises
 * EOSError.
 */
#include "platform/Process.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik {

namespace {

[[noreturn]] void RaiseStartError(const std::string& program) {
    const uint32_t error = LastOSError();
    throw EOSError(FromUtf8(program) + u" cannot be started: " + SysErrorMessage(error), error);
}

// One argument as the C run-time of the started program splits it again:
// quoted, with backslashes doubled only where a quote follows them.
std::u16string QuotedArgument(const std::u16string& argument) {
    std::u16string quoted = u"\"";
    size_t backslashes = 0;
    for (char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, u'\\');
    return quoted + u"\"";
}

class THandle {
public:
    ~THandle() { Close(); }
    // Returns the inner handle's address so CreatePipe can fill it in place.
    HANDLE* operator&() { return &handle_; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (handle_ != nullptr)
            CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// A pipe whose end `ownEnd` stays with this program: only the child's end
// is inherited.
void MakePipe(THandle& read, THandle& write, THandle& ownEnd) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inherit, 0))
        RaiseStartError("a pipe");
    // Otherwise the child would also hold this program's end, and the pipe would not report its
    // end when this program closes its copy.
    SetHandleInformation(ownEnd.Get(), HANDLE_FLAG_INHERIT, 0);
}

}  // namespace

TProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input) {
    std::u16string commandLine;
    for (const std::string& argument : arguments)
        commandLine += (commandLine.empty() ? u"" : u" ") + QuotedArgument(FromUtf8(argument));
    THandle inRead, inWrite, outRead, outWrite;
    MakePipe(inRead, inWrite, inWrite);
    MakePipe(outRead, outWrite, outRead);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = outWrite.Get();
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, const_cast<wchar_t*>(Wide(commandLine)), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process))
        RaiseStartError(arguments[0]);
    CloseHandle(process.hThread);
    // Dropping this program's copies of the child's ends leaves the child as the only writer, so
    // reading ends when it exits.
    inRead.Close();
    outWrite.Close();
    // Input first: what it is given here (a password) fits the pipe's buffer.
    DWORD written = 0;
    if (!input.empty())
        WriteFile(inWrite.Get(), input.data(), DWORD(input.size()), &written, nullptr);
    // Closing the write end gives the child end of file on its input.
    inWrite.Close();
    TProgramResult result;
    char buffer[4096];
    DWORD got = 0;
    // The loop stops when ReadFile fails, as it does once the child's end is closed, or reads
    // nothing.
    while (ReadFile(outRead.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        result.output.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    result.exitCode = int(exitCode);
    return result;
}

}  // namespace orvik
