#include "platform/MessageBox.h"

#include <utility>

namespace orvik {

namespace {

// Empty until a test installs one; made before any code runs (a local
// static would bring thread-safe initialisation along).
TMessageBoxHandler installedHandler;

TMessageBoxHandler& InstalledHandler() { return installedHandler; }

}  // namespace

int ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags) {
    const TMessageBoxHandler& handler = InstalledHandler();
    return handler ? handler(text, caption, flags) : SystemMessageBox(text, caption, flags);
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

}  // namespace orvik
