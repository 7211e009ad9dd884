/*
 * Implements the picture control. Setting the picture or AutoSize may resize the control to fit
 * the picture. Stretch and Proportional only change where DestRect places the picture inside the
 * control.
 */
#include "ui/Image.h"

#include "ui/Backend.h"

namespace orvik {

TImage::TImage(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 105, 105); }

void TImage::SetPicture(TPicture picture) {
    picture_ = std::move(picture);
    Changed(chPicture);
    AdjustSize();
}

void TImage::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TImage::SetStretch(bool stretch) {
    stretch_ = stretch;
    Changed(chPicture);
}

void TImage::SetProportional(bool proportional) {
    proportional_ = proportional;
    Changed(chPicture);
}

void TImage::AdjustSize() {
    // Nothing happens while the owning form is loading, so the designed bounds stay as given. An
    // empty picture also leaves the size alone.
    if (autoSize_ && !picture_.Empty() && !OwnerLoading())
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

TRect TImage::DestRect() const {
    int w = picture_.Width();
    int h = picture_.Height();
    const int cw = Width();
    const int ch = Height();
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            // Fit the longer side first, then the other if it still sticks out.
            const double aspect = static_cast<double>(w) / h;
            // Example: a 200x100 picture in a 100x100 control with Proportional has aspect 2 and
            // is wider than tall. So w = 100 and h = 100 / 2 = 50, which fits without the second
            // step.
            if (w > h) {
                w = cw;
                h = static_cast<int>(cw / aspect);
                if (h > ch)
                    h = ch, w = static_cast<int>(ch * aspect);
            } else {
                h = ch;
                w = static_cast<int>(ch * aspect);
                if (w > cw)
                    w = cw, h = static_cast<int>(cw / aspect);
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    return TRect{0, 0, w, h};
}

}  // namespace orvik
