#include "platform/ProgramVersion.h"

#include <windows.h>

namespace orvik {

std::u16string ProgramVersionHeading() {
    std::u16string text;
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16));  // RT_VERSION
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* block = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (block != nullptr) {
        const std::u16string_view resource(static_cast<const char16_t*>(block), SizeofResource(nullptr, found) / 2);
        AppendVersionInfoText(resource, u"ProductName", text);
        text += u' ';
        AppendVersionInfoText(resource, u"ProductVersion", text);
        text += u"\r\n\r\n";
    }
    return text;
}

}  // namespace orvik
