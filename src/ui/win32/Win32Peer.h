// One control's window. Forms, panels and pictures use window classes of
// their own; labels are STATIC windows and buttons BUTTON windows, so that
// every control's text reads back with WM_GETTEXT; progress bars are the
// common controls' bars.
#pragma once

#include "ui/Backend.h"

#include <windows.h>

namespace orvik {

class TWin32Backend;
class TWinControl;

enum class TPeerKind { Form, Panel, Label, Button, RadioButton, Image, ProgressBar };

class TWin32Peer : public TPeer {
public:
    TWin32Peer(TWin32Backend& backend, TControl& control);
    ~TWin32Peer() override;

    void Update(TChange what) override;
    HWND Handle() const { return handle_; }
    TControl& Control() { return control_; }
    int Id() const { return id_; }

    // The peer of a window made by this backend, or nullptr.
    static TWin32Peer* FromHandle(HWND handle);
    // Registers the framework's window classes (once per process).
    static void RegisterClasses();

private:
    static LRESULT CALLBACK WindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ColorChild(HDC dc, HWND child);
    void PaintPicture();
    void Command(WPARAM wParam, LPARAM lParam);

    DWORD Style() const;
    DWORD ExStyle() const;
    RECT WindowBounds() const;
    void ApplyStyle();
    void ApplyBounds();
    void ApplyFont();
    void ApplyVisible();
    void ApplyProgress();
    void RepaintUnder();

    TWin32Backend& backend_;
    TControl& control_;
    TPeerKind kind_;
    HWND handle_ = nullptr;
    int id_ = 0;
};

// Orders a container's child windows for the dialog keys: the tab order
// first (with WS_GROUP so that each parent's radio buttons form one group),
// then the other controls, the last made on top.
void ArrangeChildren(TWinControl& container);
// Gives the keyboard focus to the form's first control that takes it (or
// the form itself) when the focus is lost or lies on a hidden or disabled
// control.
void FixFocus(HWND form);

}  // namespace orvik
