/*
 * Wraps a backend image list that is created lazily on the first Handle call, from the current
 * width, height, mask and growth settings. Changing the size or mask of an allocated list replaces
 * it with a fresh, empty one. SetHandle frees the replaced list unless ShareImages is set. Count
 * and ColorDepth only query the backend while a handle exists, whereas adding an icon forces a
 * list into existence.
 */
#include "ui/ImageList.h"

#include "platform/Exceptions.h"
#include "ui/Backend.h"

namespace orvik {

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() { SetHandle(0); }

void TImageList::SetWidth(int width) {
    width_ = width;
    Reset();
}

void TImageList::SetHeight(int height) {
    height_ = height;
    Reset();
}

void TImageList::SetMasked(bool masked) {
    masked_ = masked;
    Reset();
}

void TImageList::Reset() {
    // Only an allocated list is rebuilt here. An unallocated one picks up the new settings on its
    // next Handle call.
    if (handle_)
        SetHandle(CreateHandle(width_, height_, kIlcColorDdb | (masked_ ? kIlcMask : 0), 0, allocBy_));
}

TImageListHandle TImageList::CreateHandle(int width, int height, uint32_t flags, int initial, int grow) {
    return CurrentBackend().CreateImageList(width, height, flags, initial, grow);
}

TImageListHandle TImageList::Handle() {
    if (!handle_)
        handle_ = CreateHandle(width_, height_, kIlcColorDdb | (masked_ ? kIlcMask : 0), 0, allocBy_);
    if (!handle_)
        throw EInvalidOperation(u"Invalid ImageList");
    return handle_;
}

void TImageList::SetHandle(TImageListHandle handle) {
    if (handle_ && handle_ != handle && !shareImages_)
        if (TBackend* backend = CurrentBackendOrNull())
            backend->DestroyImageList(handle_);
    handle_ = handle;
}

int TImageList::ColorDepth() const { return handle_ ? CurrentBackend().ImageListColorDepth(handle_) : 0; }

int TImageList::Count() const { return handle_ ? CurrentBackend().ImageListCount(handle_) : 0; }

int TImageList::AddIcon(const TIcon& icon) {
    if (icon.Empty())
        return -1;
    return CurrentBackend().ImageListAddIcon(Handle(), icon.Handle());
}

TIcon TImageList::GetIcon(int index) const {
    if (index < 0 || index >= Count())
        throw EInvalidOperation(u"Image index out of range");
    return TIcon(CurrentBackend().ImageListGetIcon(handle_, index));
}

void TImageList::Assign(const TImageList& source) {
    width_ = source.width_;
    height_ = source.height_;
    masked_ = source.masked_;
    allocBy_ = source.allocBy_;
    // Dropping the handle first makes the first AddIcon in AddImages allocate a fresh list with
    // the copied settings.
    SetHandle(0);
    AddImages(source);
}

void TImageList::AddImages(const TImageList& source) {
    const int count = source.Count();
    for (int i = 0; i < count; ++i)
        AddIcon(source.GetIcon(i));
}

}  // namespace orvik
