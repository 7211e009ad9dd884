#include "pack/PackMain.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"

#include <iostream>

int main(int argc, char** argv) {
    // UTF-8 from the wide command line, so that Windows paths outside the
    // ANSI code page arrive whole.
    std::vector<std::string> args;
    for (const std::u16string& argument : orvik::CommandLineArguments(argc, argv))
        args.push_back(orvik::ToUtf8(argument));
    return orvik::pack::PackMain(args, std::cout, std::cerr);
}
