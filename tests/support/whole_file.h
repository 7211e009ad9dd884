// Whole files for tests, read and written with the standard library rather
// than the product's own streams, so a fault there cannot hide itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::test {

// The host path of a Windows path (on POSIX through the drive mapping the
// product uses: Z:\tmp\x is /tmp/x).
std::filesystem::path HostPathOf(const std::u16string& windowsPath);

// Every byte of the file; raises when it cannot be opened.
std::string ReadWholeFile(const std::filesystem::path& hostPath);
std::string ReadWholeFile(const std::u16string& windowsPath);
// Creates or replaces the file (and its missing folders) with the bytes.
void WriteWholeFile(const std::filesystem::path& hostPath, std::string_view bytes);
void WriteWholeFile(const std::u16string& windowsPath, std::string_view bytes);
void WriteWholeFile(const std::u16string& windowsPath, const std::vector<uint8_t>& bytes);

}  // namespace orvik::test
