/*
 * Shows a system message box with no owner window and returns the button chosen, or 0 on failure.
 */
#include "platform/MessageBox.h"

#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik {

int SystemMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags) {
    return MessageBoxW(nullptr, Wide(text), Wide(caption), flags);
}

}  // namespace orvik
