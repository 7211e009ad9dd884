// Icons. A handle is the OS's icon (HICON on Windows) or the headless
// backend's id; 0 is no icon. TIcon owns one handle and destroys it once.
#pragma once

#include <cstdint>
#include <string>

namespace orvik {

using TIconHandle = std::uintptr_t;

class TIcon {
public:
    TIcon() = default;
    // Takes over the handle.
    explicit TIcon(TIconHandle handle) : handle_(handle) {}
    ~TIcon();
    TIcon(TIcon&& other) noexcept : handle_(other.ReleaseHandle()) {}
    TIcon& operator=(TIcon&& other) noexcept;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;

    TIconHandle Handle() const { return handle_; }
    // Takes over the handle, destroying the one held before.
    void SetHandle(TIconHandle handle);
    // Gives up the handle without destroying it.
    TIconHandle ReleaseHandle();
    bool Empty() const { return handle_ == 0; }
    // A new icon with a copy of the image.
    TIcon Copy() const;

    // The icon resource of the program with this name, at size x size
    // pixels; raises Exception "Resource <name> not found" when absent.
    static TIcon FromResource(const std::u16string& name, int size = 32);

private:
    TIconHandle handle_ = 0;
};

// The shell's file information (SHGetFileInfoW) as far as programs use it.
constexpr uint32_t kShgfiIcon = 0x100;  // ask for the file's large icon
struct TShellFileInfo {
    TIconHandle Icon = 0;  // owned by the caller; 0 when none was asked or found
    int IconIndex = 0;
    uint32_t Attributes = 0;
    std::u16string DisplayName;
    std::u16string TypeName;
};
// Queries the shell for the file; an unknown file gives an empty record.
TShellFileInfo GetShellFileInfo(const std::u16string& path, uint32_t flags);

}  // namespace orvik
