/*
 * Holds a picture's image in a shared, immutable graphic record. The record owns an icon or a
 * bitmap handle together with its size, and the last copy of a picture to go releases the handle.
 * An empty picture has no record, so every accessor returns zero for it.
 */
#include "ui/Picture.h"

#include "ui/Backend.h"

namespace orvik {

struct TPicture::TGraphic {
    TIcon Icon;
    TBitmapHandle Bitmap = 0;
    TSize Size;
    ~TGraphic() {
        if (Bitmap)
            if (TBackend* backend = CurrentBackendOrNull())
                backend->DestroyBitmap(Bitmap);
    }
};

TPicture TPicture::FromIcon(TIcon icon) {
    if (icon.Empty())
        return TPicture();
    auto graphic = std::make_shared<TGraphic>();
    // The size is read before the move, because moving the icon empties it and leaves no handle to
    // measure.
    graphic->Size = CurrentBackend().IconSize(icon.Handle());
    graphic->Icon = std::move(icon);
    return TPicture(std::move(graphic));
}

TPicture TPicture::FromBitmapResource(const std::u16string& name) {
    auto graphic = std::make_shared<TGraphic>();
    graphic->Bitmap = CurrentBackend().LoadResourceBitmap(name, graphic->Size);
    return TPicture(std::move(graphic));
}

bool TPicture::HasIcon() const { return graphic_ && !graphic_->Icon.Empty(); }
bool TPicture::HasBitmap() const { return graphic_ && graphic_->Bitmap != 0; }
TIconHandle TPicture::Icon() const { return graphic_ ? graphic_->Icon.Handle() : 0; }
TBitmapHandle TPicture::Bitmap() const { return graphic_ ? graphic_->Bitmap : 0; }
int TPicture::Width() const { return graphic_ ? graphic_->Size.Width : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Size.Height : 0; }

}  // namespace orvik
