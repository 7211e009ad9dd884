/*
 * Decodes each argument from UTF-8, skipping the program name in argv[0]; malformed bytes become
 * U+FFFD.
 */
#include "platform/CommandLine.h"

#include "platform/Text.h"

namespace orvik {

std::vector<std::u16string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(FromUtf8(argv[i]));
    return arguments;
}

}  // namespace orvik
