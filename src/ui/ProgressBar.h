// A bar that fills as work gets done: Position of Max (from 0), the
// position held within 0..Max.
#pragma once

#include "ui/Control.h"

namespace orvik {

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);

    int Max() const { return max_; }
    int Position() const { return position_; }
    // A new maximum below the position moves the position down with it.
    void SetMax(int max);
    void SetPosition(int position);

private:
    int max_ = 100;
    int position_ = 0;
};

}  // namespace orvik
