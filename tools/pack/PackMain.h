// The whole program behind main(), so tests can run it in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvik::pack {

// Exit status: 0 packed, 1 the package or a file failed, 2 bad command line.
int PackMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orvik::pack
