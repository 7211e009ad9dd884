// A radio button. The radio buttons of one parent form one group: checking
// one unchecks the others. Becoming checked runs OnClick. Only the checked
// button of a group is a tab stop (the first enabled one while none is
// checked); the arrow keys move within the group.
#pragma once

#include "ui/Control.h"

namespace orvik {

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);

    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool TabStop() const override;
    void ClickedByUser() override { SetChecked(true); }

private:
    void UncheckSiblings();
    bool checked_ = false;
};

}  // namespace orvik
