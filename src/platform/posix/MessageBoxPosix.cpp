#include "platform/MessageBox.h"

#include "platform/Text.h"

#include <cstdio>

namespace orvik {

// No desktop: the box goes to stderr and its first button answers.
int SystemMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags) {
    std::fprintf(stderr, "[%s] %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
    static constexpr int kFirstButton[] = {kIdOk, kIdOk, 3, kIdYes, kIdYes, 4};
    const uint32_t buttons = flags & 0x0F;
    return buttons < std::size(kFirstButton) ? kFirstButton[buttons] : kIdOk;
}

}  // namespace orvik
