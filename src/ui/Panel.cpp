/*
 * Gives a new panel its default bounds of 185 by 41 pixels.
 */
#include "ui/Panel.h"

namespace orvik {

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

}  // namespace orvik
