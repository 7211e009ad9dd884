// How the installer's windows place their controls: each control made with
// its name, window ID, parent, place and text, as the design gives them.
#pragma once

#include "installer/SetupControlIds.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/StockResources.h"

#include <string>
#include <utility>

namespace orvik::installer {

inline const TFont kTitleFont{u"Tahoma", -13, true, clWindowText};

// Left, top, width and height, as the design gives them.
struct TPlace {
    int Left, Top, Width, Height;
};
constexpr TPlace At(int left, int top, int width, int height) { return {left, top, width, height}; }

template <class TControlClass>
TControlClass* Place(TForm* form, TWinControl* parent, const char16_t* name, TPlace place,
                     std::u16string caption = {}) {
    auto* control = new TControlClass(form);
    control->SetName(name);
    control->SetControlId(SetupControlId(name));
    control->SetParent(parent);
    control->SetBounds(place.Left, place.Top, place.Width, place.Height);
    control->SetCaption(std::move(caption));
    return control;
}

inline TLabel* TitleLabel(TForm* form, TWinControl* parent, const char16_t* name, TPlace place,
                          std::u16string caption) {
    auto* label = Place<TLabel>(form, parent, name, place, std::move(caption));
    label->SetFont(kTitleFont);
    label->SetTransparent(true);
    return label;
}

// The banner picture down the window's left edge, scaled with its proportions.
inline TImage* Banner(TForm* form, const char16_t* name, TPlace place) {
    auto* image = Place<TImage>(form, form, name, place);
    image->SetAlign(alLeft);
    image->SetStretch(true);
    image->SetProportional(true);
    image->SetPicture(TPicture::FromBitmapResource(kBannerResource));
    return image;
}

}  // namespace orvik::installer
