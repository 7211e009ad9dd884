// A PE image's resources as a flat table (type, name, language), read from
// the image's resource directory and written back as a new directory.
#pragma once

#include "pack/PeImage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik::pack {

// A resource type or name: a string, or a number when the string is empty.
struct TResourceName {
    std::u16string text;
    uint16_t id = 0;
    bool operator==(const TResourceName&) const = default;
};

constexpr uint16_t kRtIcon = 3;
constexpr uint16_t kRtGroupIcon = 14;
constexpr uint16_t kRtVersion = 16;

struct TResource {
    TResourceName type;
    TResourceName name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    // Data already in the image (its RVA and size), or new data to place.
    uint32_t rva = 0;
    uint32_t size = 0;
    std::optional<std::string> data = {};
};

// Every resource of the image, in directory order; empty when it has none.
// Raises EPackError when the directory is damaged.
std::vector<TResource> ReadResources(const TPeImage& image);

// The bytes of a resource, whether still in the image or new.
std::string ResourceBytes(const TPeImage& image, const TResource& resource);

// A resource directory for `resources` (sorted the way the loader searches
// it), with the new data behind it, to be mapped at `rva`.
std::string BuildResourceSection(std::vector<TResource> resources, uint32_t rva);

}  // namespace orvik::pack
