/*
 * Reads and writes whole files through standard streams. The Windows-path overloads convert
 * through HostPathOf, which uses the path unchanged on Windows and the platform mapping elsewhere.
 */
#include "tests/support/whole_file.h"

#include "platform/FileSystem.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orvik::test {

std::filesystem::path HostPathOf(const std::u16string& windowsPath) {
#ifdef _WIN32
    return std::filesystem::path(windowsPath);
#else
    return std::filesystem::path(ToHostPath(windowsPath));
#endif
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    // Streaming the rdbuf copies every byte in one pass; an empty file gives an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ReadWholeFile(const std::u16string& windowsPath) { return ReadWholeFile(HostPathOf(windowsPath)); }

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    // A bare file name has no parent, so no folders are created for it; create_directories does
    // nothing for folders that already exist.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The check comes after the write, so both a failed open and a failed write raise.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void WriteWholeFile(const std::u16string& windowsPath, std::string_view bytes) {
    WriteWholeFile(HostPathOf(windowsPath), bytes);
}

void WriteWholeFile(const std::u16string& windowsPath, const std::vector<uint8_t>& bytes) {
    WriteWholeFile(HostPathOf(windowsPath),
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace orvik::test
