#include "pack/PackMain.h"

#include <iostream>

int main(int argc, char** argv) {
    return orvik::pack::PackMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
