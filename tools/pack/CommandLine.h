// orvik-pack's command line.
#pragma once

#include "pack/PackRun.h"

#include <string>
#include <variant>
#include <vector>

namespace orvik::pack {

struct THelpRequest {};
struct TUsageError {
    std::string message;
};

// Host paths become absolute Windows paths.
std::variant<TPackOptions, THelpRequest, TUsageError> ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kHelpText;

}  // namespace orvik::pack
