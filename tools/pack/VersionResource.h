// The version resource (VS_VERSIONINFO) that Explorer's Details tab shows:
// fixed numeric versions plus a table of texts, in US English / Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvik::pack {

using TVersionNumbers = std::array<uint16_t, 4>;

// "2.1" or "2.1.0.7", optionally followed by text ("2.1 beta"); nothing
// when it does not start with one to four numbers up to 65535.
std::optional<TVersionNumbers> ParseVersionNumbers(const std::u16string& version);

struct TVersionResource {
    TVersionNumbers fileVersion{};
    TVersionNumbers productVersion{};
    // Name and value, such as {"CompanyName", "Example Ltd"}; empty values
    // are left out.
    std::vector<std::pair<std::u16string, std::u16string>> texts;
};

std::string VersionResourceBytes(const TVersionResource& version);

constexpr uint16_t kVersionLanguage = 0x0409;  // US English, the one language the table is in

}  // namespace orvik::pack
