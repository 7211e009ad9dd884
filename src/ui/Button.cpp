/*
 * Gives each new button a 75 by 25 size and a tab stop; changing Default reports a style change to
 * the peer.
 */
#include "ui/Button.h"

#include "ui/Backend.h"

namespace orvik {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::SetDefault(bool isDefault) {
    default_ = isDefault;
    Changed(chStyle);
}

}  // namespace orvik
