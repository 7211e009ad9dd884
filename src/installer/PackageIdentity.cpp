/*
 * Turns an AppId or title into a file-name-safe identity. Characters outside the kept set become
 * "_" and the text is cut at 64 characters. Whenever anything was lost, the CRC-32 of the trimmed
 * text is appended.
 */
#include "installer/PackageIdentity.h"

#include "decompress/AbDfBase.h"
#include "installer/PathText.h"
#include "platform/Text.h"

namespace orvik::installer {

namespace {

// Long enough for any title, short enough for a registry key and a path.
constexpr size_t kLongestIdentity = 64;

bool KeptAsIs(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' ||
           c == u'_';
}

std::u16string Crc32Hex(const std::u16string& text) {
    const std::string bytes = ToUtf8(text);
    // The running CRC starts at all ones and is inverted at the end.
    uint32_t crc = 0xFFFFFFFF;
    UpdateCrc32(crc, bytes.data(), static_cast<int32_t>(bytes.size()));
    return Format(u"%.8X", {static_cast<unsigned>(~crc)});
}

}  // namespace

std::u16string IdentityFromText(const std::u16string& text) {
    const std::u16string trimmed = Trim(text);
    std::u16string identity;
    bool lost = trimmed.size() > kLongestIdentity;
    for (const char16_t c : trimmed.substr(0, kLongestIdentity)) {
        // A space is replaced by "_" but does not count as lost.
        lost |= !KeptAsIs(c) && c != u' ';
        identity += KeptAsIs(c) ? c : u'_';
    }
    // Empty or all-blank text gets the fixed name "Package".
    if (identity.empty())
        return u"Package";
    // e.g. "Café" becomes "Caf_" plus "-" and eight hex digits; "CON" and ".." are not plain names
    // and get the suffix too.
    if (lost || !IsPlainFileName(identity))
        identity += u"-" + Crc32Hex(trimmed);
    return identity;
}

std::u16string PackageIdentity(const TSetupScript& script) {
    return IdentityFromText(script.AppId.empty() ? script.Title : script.AppId);
}

}  // namespace orvik::installer
