/*
 * Implements radio groups per parent. Checking a button unchecks its radio siblings, notifies each
 * control in the parent's tab list so tab stops are updated, and then runs Click. TabStop picks
 * the checked button or, while none is checked, the first enabled one.
 */
#include "ui/RadioButton.h"

#include "ui/Backend.h"

namespace orvik {

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    // Siblings are cleared by writing their field directly, so they neither re-enter SetChecked
    // nor run their OnClick.
    if (checked)
        UncheckSiblings();
    Changed(chChecked);
    if (Parent())
        for (TWinControl* sibling : Parent()->TabList())
            sibling->Changed(chStyle);  // the group's tab stop moved
    if (checked)
        Click();
}

void TRadioButton::UncheckSiblings() {
    if (!Parent())
        return;
    for (size_t i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        if (sibling && sibling != this && sibling->checked_) {
            sibling->checked_ = false;
            sibling->Changed(chChecked);
        }
    }
}

bool TRadioButton::TabStop() const {
    if (checked_ || !Parent())
        return checked_;
    // While no button of the group is checked, the first enabled one stands
    // for the group.
    for (size_t i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        if (sibling && sibling->checked_)
            return false;
    }
    // This is reached only when no button is checked. Disabled buttons are passed over, so if the
    // first button is disabled, the next enabled one stands in.
    for (size_t i = 0; i < Parent()->ControlCount(); ++i) {
        auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        if (sibling && sibling->Enabled())
            return sibling == this;
    }
    return false;
}

}  // namespace orvik
