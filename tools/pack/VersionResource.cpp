/*
 * Serializes a version resource as nested nodes: a root VS_VERSION_INFO holding the fixed file
 * info, followed by a StringFileInfo table of texts and a VarFileInfo translation, each node built
 * by Node. ParseVersionNumbers supplies the four numbers from a version text.
 */
#include "pack/VersionResource.h"

#include "pack/LittleEndian.h"

namespace orvik::pack {

namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;
constexpr uint32_t kFileFlagsMask = 0x3F;
constexpr uint32_t kOsNtWindows32 = 0x00040004;
constexpr uint32_t kFileTypeApp = 1;
constexpr uint16_t kUnicodeCodePage = 1200;
constexpr uint16_t kBinary = 0;
constexpr uint16_t kText = 1;

// Writes UTF-16LE followed by a terminating zero character.
void PutText(std::string& out, const std::u16string& text) {
    for (char16_t c : text)
        AppendLe(out, c, 2);
    AppendLe(out, 0, 2);
}

void Align4(std::string& out) { out.resize((out.size() + 3) / 4 * 4, '\0'); }

// Every node of the resource: its length, the length of its value (in
// characters for text, bytes otherwise), its kind, its key, its value and
// its children, each on a 32-bit boundary.
std::string Node(const std::u16string& key, uint16_t valueLength, uint16_t kind, const std::string& value,
                 const std::vector<std::string>& children = {}) {
    // Reserves the 6-byte header, which is filled in once the node's full size is known.
    std::string out(6, '\0');
    PutText(out, key);
    Align4(out);
    out += value;
    for (const std::string& child : children) {
        Align4(out);
        out += child;
    }
    // The length covers the header, key, value and children as appended, with no padding after the
    // last child.
    SetLe(out, 0, uint32_t(out.size()), 2);
    SetLe(out, 2, valueLength, 2);
    SetLe(out, 4, kind, 2);
    return out;
}

uint32_t High(const TVersionNumbers& v) { return uint32_t(v[0]) << 16 | v[1]; }
uint32_t Low(const TVersionNumbers& v) { return uint32_t(v[2]) << 16 | v[3]; }

std::string FixedFileInfo(const TVersionResource& version) {
    std::string out;
    for (uint32_t value : {kFixedSignature, kFixedStructVersion, High(version.fileVersion), Low(version.fileVersion),
                           High(version.productVersion), Low(version.productVersion), kFileFlagsMask, 0u,
                           kOsNtWindows32, kFileTypeApp, 0u, 0u, 0u})
        AppendLe(out, value, 4);
    return out;
}

std::string StringFileInfo(const TVersionResource& version) {
    std::vector<std::string> strings;
    for (const auto& [name, value] : version.texts) {
        // Empty texts are left out entirely.
        if (value.empty())
            continue;
        std::string text;
        PutText(text, value);
        // The value length counts characters plus the terminator, so "Acme" gives 5.
        strings.push_back(Node(name, uint16_t(value.size() + 1), kText, text));
    }
    const std::string table = Node(u"040904B0", 0, kText, "", strings);
    return Node(u"StringFileInfo", 0, kText, "", {table});
}

std::string VarFileInfo() {
    std::string translation;
    AppendLe(translation, kVersionLanguage, 2);
    AppendLe(translation, kUnicodeCodePage, 2);
    return Node(u"VarFileInfo", 0, kText, "", {Node(u"Translation", 4, kBinary, translation)});
}

}  // namespace

std::optional<TVersionNumbers> ParseVersionNumbers(const std::u16string& version) {
    TVersionNumbers numbers{};
    size_t at = 0;
    for (size_t part = 0; part < numbers.size(); ++part) {
        // Each part is a run of digits. A text that does not start with a digit, a part of more
        // than five digits or a value above 65535 rejects the whole text.
        const size_t digits = version.find_first_not_of(u"0123456789", at);
        const size_t end = digits == std::u16string::npos ? version.size() : digits;
        if (end == at || end - at > 5)
            return std::nullopt;
        uint32_t value = 0;
        for (size_t i = at; i < end; ++i)
            value = value * 10 + (version[i] - u'0');
        if (value > 0xFFFF)
            return std::nullopt;
        numbers[part] = uint16_t(value);
        if (end + 1 >= version.size() || version[end] != u'.' ||
            !(version[end + 1] >= u'0' && version[end + 1] <= u'9'))
            return numbers;
        at = end + 1;
    }
    return numbers;
}

std::string VersionResourceBytes(const TVersionResource& version) {
    // The value length 52 is the size of the fixed file info, which is thirteen 32-bit values.
    return Node(u"VS_VERSION_INFO", 52, kBinary, FixedFileInfo(version), {StringFileInfo(version), VarFileInfo()});
}

}  // namespace orvik::pack
