// Whole small files (scripts, descriptions) as bytes.
#pragma once

#include <string>

namespace orvik::pack {

// Raises the platform's open or read error naming the file.
std::string ReadFileBytes(const std::u16string& path);

}  // namespace orvik::pack
