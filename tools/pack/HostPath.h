// Host paths are UTF-8 texts on every platform. std::filesystem must be told
// so: from a plain std::string, Windows would read them in the ANSI code page
// and lose every character outside it.
#pragma once

#include <filesystem>
#include <string>

namespace orvik::pack {

inline std::filesystem::path FilesystemPath(const std::string& hostPath) {
    return std::filesystem::path(std::u8string(hostPath.begin(), hostPath.end()));
}

inline std::string HostPathOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace orvik::pack
