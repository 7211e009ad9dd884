// Controls: the portable model of everything a form shows. The model holds
// every property; a backend peer (a real window, or nothing on the headless
// backend) mirrors it. TWinControl is a control that can hold children and
// take part in the keyboard's tab order.
#pragma once

#include "ui/Component.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvik {

class TPeer;
class TWinControl;
class TForm;
enum TChange : int;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // Moves the control to the end of the new parent's children (on top).
    void SetParent(TWinControl* parent);
    // The form the control lies on (itself for a form), or nullptr.
    TForm* ParentForm();

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    TRect BoundsRect() const { return bounds_; }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);

    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors) { anchors_ = anchors; }
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible itself and every parent up to (not including) its form.
    bool VisibleOnForm() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled itself and every parent: the user can reach it.
    bool EnabledOnForm() const;

    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);

    // The control's own font, else its parent's (ParentFont).
    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return !font_.has_value(); }
    // The control's own colour, else its parent's (clBtnFace at the top).
    TColor Color() const;
    void SetColor(TColor color);

    // A fixed number for the control's window, by which outside tools (a test
    // driver, accessibility tools) can find it; 0 lets the backend number it.
    // Set before the control gets its parent.
    int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }

    TNotifyEvent OnClick;
    // Runs OnClick; an error goes to the application's error report.
    void Click();
    // What a mouse click or key press of the user does (a radio button
    // checks itself first).
    virtual void ClickedByUser() { Click(); }

    // Backend side (not for application code).
    TPeer* Peer() const { return peer_.get(); }
    void CreatePeers();
    void DestroyPeers();
    // Tells the peer that a property changed.
    void Changed(TChange what);

protected:
    // Recomputes the size of a control that sizes itself (AutoSize).
    virtual void AdjustSize() {}
    // True while the owning form is being built (see TForm::Loading).
    bool OwnerLoading() const;
    void SetBoundsQuietly(const TRect& bounds) { bounds_ = bounds; }

private:
    friend class TWinControl;
    void ApplyAlign();
    // Tells the control and the children that use its font.
    void FontChanged();

    TWinControl* parent_ = nullptr;
    TRect bounds_;
    TAnchors anchors_ = kDefaultAnchors;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    std::u16string caption_;
    int controlId_ = 0;
    std::optional<TFont> font_;
    std::optional<TColor> color_;
    std::unique_ptr<TPeer> peer_;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // Children in creation order: later ones lie on top.
    size_t ControlCount() const { return controls_.size(); }
    TControl* Controls(size_t index) const { return controls_.at(index); }

    // Position in the parent's tab order (0 first); -1 without a parent.
    int TabOrder() const;
    // Moves the control to this place of its parent's tab order (clamped).
    void SetTabOrder(int order);
    virtual bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    // The children that take part in the tab order, in that order.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }

    void SetBounds(int left, int top, int width, int height) override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void AnchorChildren(const TRect& oldBounds);

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
};

}  // namespace orvik
