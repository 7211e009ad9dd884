// What a picture control shows: nothing, an icon or a bitmap. A picture is a
// shared, unchangeable graphic: copies show the same image.
#pragma once

#include "ui/Icon.h"

#include <memory>

namespace orvik {

using TBitmapHandle = std::uintptr_t;

class TPicture {
public:
    TPicture() = default;
    static TPicture FromIcon(TIcon icon);
    // The bitmap resource of the program with this name; raises Exception
    // "Resource <name> not found" when absent.
    static TPicture FromBitmapResource(const std::u16string& name);

    bool Empty() const { return !graphic_; }
    bool HasIcon() const;
    bool HasBitmap() const;
    TIconHandle Icon() const;
    TBitmapHandle Bitmap() const;
    int Width() const;
    int Height() const;

private:
    struct TGraphic;
    explicit TPicture(std::shared_ptr<const TGraphic> graphic) : graphic_(std::move(graphic)) {}
    std::shared_ptr<const TGraphic> graphic_;
};

}  // namespace orvik
