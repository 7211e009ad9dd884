// The program's command-line arguments as UTF-16 texts (the wide command
// line on Windows, whatever the ANSI code page can hold).
#pragma once

#include <string>
#include <vector>

namespace orvik {

// The arguments after the program name.
std::vector<std::u16string> CommandLineArguments(int argc, char** argv);

}  // namespace orvik
