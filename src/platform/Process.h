// Running another program and waiting for it (orvik-pack's signing step).
#pragma once

#include <string>
#include <vector>

namespace orvik {

struct TProgramResult {
    int exitCode = 0;
    std::string output;  // standard output and standard error, interleaved
};

// Runs arguments[0], found on the search path, with the other arguments
// passed as they are (no shell), writes `input` to its standard input and
// waits for it to end. Raises EOSError when the program cannot be started.
TProgramResult RunProgram(const std::vector<std::string>& arguments, const std::string& input = {});

}  // namespace orvik
