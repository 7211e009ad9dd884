// The command line of orvik-unzip.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvik::unzip {

enum class TUnzipCommand { List, Test, Extract, Help };

struct TUnzipOptions {
    TUnzipCommand Command = TUnzipCommand::List;
    std::u16string Archive;
    std::u16string Folder;  // -d, for extraction
    std::optional<std::u16string> Password;
};

class EUsageError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

extern const char* const kUsage;

// Raises EUsageError for a command line it cannot take.
TUnzipOptions ParseUnzipOptions(const std::vector<std::u16string>& arguments);

}  // namespace orvik::unzip
