// A top-level window. Its Width/Height are its client size; the backend adds
// the frame for the border style.
#pragma once

#include "ui/Control.h"

namespace orvik {

class TButton;

class TForm : public TWinControl {
public:
    // Forms start hidden; the application shows its main form in Run.
    explicit TForm(TComponent* owner);
    ~TForm() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }

    TNotifyEvent OnCreate;
    TCloseQueryEvent OnCloseQuery;
    TCloseEvent OnClose;

    // Asks OnCloseQuery, then runs OnClose with caHide; unless the action
    // became caNone the form hides, and closing the application's main form
    // asks the application to terminate.
    void Close();
    // Runs OnCreate (the application does it once the form is built); an
    // error goes to the error report and leaves the form as far as it got.
    void DoCreate();

    // While the form's constructor lays it out, controls that size
    // themselves keep the sizes they are given (those of the design, in
    // the order the author sets them); the application ends this when the
    // form is built, and a form built by other code ends it itself.
    bool Loading() const { return loading_; }
    void EndLoading() { loading_ = false; }

    // The button that Enter presses: the first button marked Default that is
    // visible and enabled on the form (creation order), or nullptr.
    TButton* DefaultButton();

private:
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    bool loading_ = true;
};

}  // namespace orvik
