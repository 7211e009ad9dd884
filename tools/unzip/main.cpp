// orvik-unzip: lists, tests and extracts zip archives (also those appended
// to executables) with the installer's own archive machinery.
#include "platform/CommandLine.h"
#include "unzip/UnzipCommands.h"

#include <iostream>

int main(int argc, char** argv) {
    return orvik::unzip::RunUnzip(orvik::CommandLineArguments(argc, argv), std::cout, std::cerr);
}
