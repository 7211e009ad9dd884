// Message boxes without an owner window (MessageBoxW). The handler is
// replaceable so that tests can record and answer every box; on POSIX the
// default handler prints the box to stderr and answers its first button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace orvik {

// Flags and answers are the Windows values.
constexpr uint32_t kMbOk = 0x0;
constexpr uint32_t kMbOkCancel = 0x1;
constexpr uint32_t kMbYesNo = 0x4;
constexpr uint32_t kMbIconError = 0x10;
constexpr uint32_t kMbIconWarning = 0x30;
constexpr uint32_t kMbIconInformation = 0x40;
constexpr uint32_t kMbTaskModal = 0x2000;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

using TMessageBoxHandler =
    std::function<int(const std::u16string& text, const std::u16string& caption, uint32_t flags)>;

int ShowMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags);
// The OS's own box, whatever handler is installed.
int SystemMessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags);
// Installs a handler (an empty one restores the OS's); returns the previous.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

}  // namespace orvik
