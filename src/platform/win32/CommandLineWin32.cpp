/*
 * Rebuilds the arguments from the process's own UTF-16 command line, ignoring argc and argv and
 * dropping the program name at index 0.
 */
#include "platform/CommandLine.h"

#include "platform/win32/Wide.h"

#include <windows.h>
#include <shellapi.h>

namespace orvik {

std::vector<std::u16string> CommandLineArguments(int, char**) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::u16string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace orvik
