// A list of equally sized images kept in a system image list (HIMAGELIST on
// Windows). The system list is made on first use with the device's colour
// depth; a program can give the list a system list of its own making.
#pragma once

#include "ui/Component.h"
#include "ui/Icon.h"

namespace orvik {

using TImageListHandle = std::uintptr_t;

// Creation flags of a system image list (the Windows ILC_* values).
constexpr uint32_t kIlcMask = 0x0001;
constexpr uint32_t kIlcColorDdb = 0x00FE;
constexpr uint32_t kIlcColor32 = 0x0020;

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    // Destroys the system list unless ShareImages is set.
    ~TImageList() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Masked() const { return masked_; }
    int AllocBy() const { return allocBy_; }
    bool ShareImages() const { return shareImages_; }
    // Changing the size or the mask of an allocated list starts it afresh
    // (empty).
    void SetWidth(int width);
    void SetHeight(int height);
    void SetMasked(bool masked);
    void SetAllocBy(int allocBy) { allocBy_ = allocBy; }
    void SetShareImages(bool share) { shareImages_ = share; }

    // Makes a system image list: width, height, kIlc* flags, initial size and
    // growth step. 0 when the system cannot make it.
    static TImageListHandle CreateHandle(int width, int height, uint32_t flags, int initial, int grow);
    bool HandleAllocated() const { return handle_ != 0; }
    TImageListHandle Handle();
    // Takes over a system list (0 leaves the list without one), freeing the
    // one held before unless ShareImages is set.
    void SetHandle(TImageListHandle handle);
    // Bits per pixel of the system list's images (0 without a list or
    // without images).
    int ColorDepth() const;

    int Count() const;
    // Adds a copy of the icon's image; returns its index (-1 for no icon).
    int AddIcon(const TIcon& icon);
    // The image at the index as a new icon; raises EInvalidOperation for an
    // index out of range.
    TIcon GetIcon(int index) const;
    // Takes the other list's settings and copies of its images.
    void Assign(const TImageList& source);
    // Appends copies of the other list's images.
    void AddImages(const TImageList& source);

private:
    void Reset();
    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    int allocBy_ = 4;
    bool shareImages_ = false;
    TImageListHandle handle_ = 0;
};

}  // namespace orvik
