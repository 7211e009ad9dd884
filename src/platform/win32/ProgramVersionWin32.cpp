/*
 * Reads text from the program's own version resource: ProgramVersionText passes it with one key to
 * AppendVersionInfoText, and ProgramVersionHeading builds ProductName, a space, ProductVersion and
 * two line breaks, or nothing when there is no resource.
 */
#include "platform/ProgramVersion.h"

#include <windows.h>

namespace orvik {

namespace {

std::u16string_view VersionResource() {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));  // RT_VERSION
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* block = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (block == nullptr)
        return {};
    // The size is in bytes, halved to count UTF-16 units; a missing resource gives an empty view.
    return {static_cast<const char16_t*>(block), SizeofResource(nullptr, found) / 2};
}

}  // namespace

std::u16string ProgramVersionText(std::u16string_view key) {
    std::u16string text;
    AppendVersionInfoText(VersionResource(), key, text);
    return text;
}

std::u16string ProgramVersionHeading() {
    std::u16string text;
    const std::u16string_view resource = VersionResource();
    if (!resource.empty()) {
        AppendVersionInfoText(resource, u"ProductName", text);
        text += u' ';
        AppendVersionInfoText(resource, u"ProductVersion", text);
        text += u"\r\n\r\n";
    }
    return text;
}

}  // namespace orvik
