// A picture control.
#pragma once

#include "ui/Control.h"
#include "ui/Picture.h"

namespace orvik {

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    const TPicture& Picture() const { return picture_; }
    void SetPicture(TPicture picture);
    // Takes the size of its picture.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Scales the picture to the control.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    // Keeps the picture's proportions when scaling (and shrinks a picture
    // larger than the control even without Stretch).
    bool Proportional() const { return proportional_; }
    void SetProportional(bool proportional);

    // Where the picture is drawn, relative to the control's top left corner.
    TRect DestRect() const;

protected:
    void AdjustSize() override;

private:
    TPicture picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
};

}  // namespace orvik
