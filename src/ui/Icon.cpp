/*
 * Keeps one backend icon handle per TIcon and destroys it when it is replaced or when the TIcon
 * dies. Moves pass the handle on through ReleaseHandle, leaving the source empty.
 */
#include "ui/Icon.h"

#include "ui/Backend.h"

namespace orvik {

TIcon::~TIcon() { SetHandle(0); }

TIcon& TIcon::operator=(TIcon&& other) noexcept {
    if (this != &other)
        SetHandle(other.ReleaseHandle());
    return *this;
}

void TIcon::SetHandle(TIconHandle handle) {
    // Setting the same handle again keeps it alive. Without a current backend, the old handle is
    // dropped without being destroyed.
    if (handle_ && handle_ != handle)
        if (TBackend* backend = CurrentBackendOrNull())
            backend->DestroyIcon(handle_);
    handle_ = handle;
}

TIconHandle TIcon::ReleaseHandle() {
    TIconHandle handle = handle_;
    handle_ = 0;
    return handle;
}

TIcon TIcon::Copy() const { return TIcon(handle_ ? CurrentBackend().CopyIcon(handle_) : 0); }

TIcon TIcon::FromResource(const std::u16string& name, int size) {
    return TIcon(CurrentBackend().LoadResourceIcon(name, size));
}

TShellFileInfo GetShellFileInfo(const std::u16string& path, uint32_t flags) {
    return CurrentBackend().ShellFileInfo(path, flags);
}

}  // namespace orvik
