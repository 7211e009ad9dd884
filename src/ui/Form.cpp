/*
 * Implements the top-level window. Closing asks OnCloseQuery and then OnClose before it either
 * hides the form or ends the application. Creation runs OnCreate through the application's error
 * handling when an application exists. The default button is found by a depth-first walk of the
 * control tree.
 */
#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Button.h"

namespace orvik {

namespace {

// The walk is depth-first in child order. A hidden or disabled child is skipped together with
// everything inside it, so a default button inside a hidden panel is never returned.
TButton* FindDefaultButton(TWinControl& container) {
    for (size_t i = 0; i < container.ControlCount(); ++i) {
        TControl* child = container.Controls(i);
        if (!child->Visible() || !child->Enabled())
            continue;
        if (auto* button = dynamic_cast<TButton*>(child); button && button->Default())
            return button;
        if (auto* inner = dynamic_cast<TWinControl*>(child))
            if (TButton* found = FindDefaultButton(*inner))
                return found;
    }
    return nullptr;
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) { SetVisible(false); }

TForm::~TForm() {
    // The controls' events may call back into the derived form: free them
    // while this part of it still stands.
    DestroyComponents();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    Changed(chStyle);
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    TApplication* application = Application();
    if (application && application->MainForm() == this)
        application->Terminate();
    else
        Hide();
}

void TForm::DoCreate() {
    if (TApplication* application = Application())
        application->RunEvent(OnCreate, this);
    else if (OnCreate)
        OnCreate(this);
}

TButton* TForm::DefaultButton() { return FindDefaultButton(*this); }

}  // namespace orvik
