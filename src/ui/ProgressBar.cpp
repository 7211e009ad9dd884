/*
 * Keeps the position within 0..Max on every change. SetPosition sends no change notice when
 * clamping leaves the value as it was, for example 150 with Max 100 while already at 100.
 */
#include "ui/ProgressBar.h"

#include "ui/Backend.h"

#include <algorithm>

namespace orvik {

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 17); }

void TProgressBar::SetMax(int max) {
    max_ = std::max(max, 0);
    position_ = std::min(position_, max_);
    Changed(chProgress);
}

void TProgressBar::SetPosition(int position) {
    position = std::clamp(position, 0, max_);
    if (position == position_)
        return;
    position_ = position;
    Changed(chProgress);
}

}  // namespace orvik
