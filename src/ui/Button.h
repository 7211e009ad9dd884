// A push button. Enter presses the form's default button.
#pragma once

#include "ui/Control.h"

namespace orvik {

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    bool Default() const { return default_; }
    void SetDefault(bool isDefault);

private:
    bool default_ = false;
};

}  // namespace orvik
