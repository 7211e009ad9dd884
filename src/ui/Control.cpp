/*
 * Implements the control model: setters store a value and pass the matching TChange to the peer,
 * if there is one. Parent links, bounds, alignment, anchors, inherited fonts and colours, and tab
 * order live in the model. Peers are built top-down once a form, or a parent with a peer, exists.
 * They are destroyed children first.
 */
#include "ui/Control.h"

#include "ui/Application.h"
#include "ui/Backend.h"
#include "ui/Form.h"

#include <algorithm>

namespace orvik {

namespace {
const TFont kDefaultFont;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent)
        return;
    // The windows go away before the control leaves its old parent; they are rebuilt below only
    // when the new parent already has a peer.
    DestroyPeers();
    if (parent_)
        parent_->RemoveControl(this);
    parent_ = parent;
    if (!parent_)
        return;
    parent_->InsertControl(this);
    ApplyAlign();
    AdjustSize();
    if (parent_->Peer())
        CreatePeers();
}

TForm* TControl::ParentForm() {
    TControl* control = this;
    while (control->parent_)
        control = control->parent_;
    // Walks up to the topmost parent; the result is nullptr when that control is not a form.
    return dynamic_cast<TForm*>(control);
}

bool TControl::OwnerLoading() const {
    auto* form = dynamic_cast<TForm*>(Owner());
    return form && form->Loading();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    TRect bounds{left, top, left + width, top + height};
    if (bounds == bounds_)
        return;
    bounds_ = bounds;
    Changed(chBounds);
}

void TControl::SetAlign(TAlign align) {
    align_ = align;
    ApplyAlign();
}

void TControl::ApplyAlign() {
    // Only alLeft is handled: it puts the control at the parent's top-left corner, with its own
    // width and the parent's full height.
    if (align_ == alLeft && parent_)
        SetBounds(0, 0, Width(), parent_->Height());
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    // A window shown for the first time gets its windows now.
    if (visible && !parent_ && !peer_)
        CreatePeers();
    else
        Changed(chVisible);
}

bool TControl::VisibleOnForm() const {
    for (const TControl* control = this; control->parent_; control = control->parent_)
        if (!control->visible_)
            return false;
    return true;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Changed(chEnabled);
}

bool TControl::EnabledOnForm() const {
    // Unlike VisibleOnForm, this also checks the topmost control, so a disabled form disables
    // everything on it.
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->enabled_)
            return false;
    return true;
}

void TControl::SetCaption(std::u16string caption) {
    if (caption_ == caption)
        return;
    caption_ = std::move(caption);
    Changed(chCaption);
    AdjustSize();
}

const TFont& TControl::Font() const {
    if (font_)
        return *font_;
    // Without a font of its own, the lookup walks up the parents and, at the top, falls back to a
    // default TFont.
    return parent_ ? parent_->Font() : kDefaultFont;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    FontChanged();
}

void TControl::FontChanged() {
    Changed(chFont);
    AdjustSize();
    // Children with their own font stop the walk; the others are told recursively, so a whole
    // subtree without fonts follows the change.
    if (auto* container = dynamic_cast<TWinControl*>(this))
        for (TControl* child : container->controls_)
            if (child->ParentFont())
                child->FontChanged();
}

TColor TControl::Color() const {
    if (color_)
        return *color_;
    return parent_ ? parent_->Color() : clBtnFace;
}

void TControl::SetColor(TColor color) {
    color_ = color;
    Changed(chColor);
}

void TControl::Click() {
    // With an application, errors from OnClick reach its error report; without one, they propagate
    // to the caller.
    if (TApplication* application = Application())
        application->RunEvent(OnClick, this);
    else if (OnClick)
        OnClick(this);
}

void TControl::CreatePeers() {
    TBackend* backend = CurrentBackendOrNull();
    // Windows exist for forms and for what lies in a window.
    const bool placed = parent_ ? parent_->peer_ != nullptr : dynamic_cast<TForm*>(this) != nullptr;
    if (!backend || peer_ || !placed)
        return;
    // The control's peer is made before its children's, so each child finds its parent's peer; if
    // CreatePeer returns nullptr, the children get none either.
    peer_ = backend->CreatePeer(*this);
    if (auto* container = dynamic_cast<TWinControl*>(this))
        for (TControl* child : container->controls_)
            child->CreatePeers();
    Changed(chCreated);
}

void TControl::DestroyPeers() {
    // The children's peers are destroyed first, so no child window outlives its parent's.
    if (auto* container = dynamic_cast<TWinControl*>(this))
        for (TControl* child : container->controls_)
            child->DestroyPeers();
    peer_.reset();
}

void TControl::Changed(TChange what) {
    if (peer_)
        peer_->Update(what);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children may outlive this part of the object (their owner frees them
    // later): cut them loose first, windows of the children before ours.
    DestroyPeers();
    for (TControl* child : controls_)
        child->parent_ = nullptr;
    controls_.clear();
    tabList_.clear();
}

int TWinControl::TabOrder() const {
    if (!Parent())
        return -1;
    const auto& list = Parent()->tabList_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent())
        return;
    auto& list = Parent()->tabList_;
    std::erase(list, this);
    // For example, with three siblings left after the erase, order 7 becomes 3 (the last place)
    // and -2 becomes 0.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
    for (TWinControl* sibling : list)
        sibling->Changed(chTabOrder);
}

void TWinControl::SetTabStop(bool tabStop) {
    if (tabStop_ == tabStop)
        return;
    tabStop_ = tabStop;
    Changed(chStyle);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TRect old = BoundsRect();
    TControl::SetBounds(left, top, width, height);
    // Only a change of size moves anchored children; a pure move leaves their bounds, which are
    // relative to the parent, alone.
    if (old.Width() != Width() || old.Height() != Height())
        AnchorChildren(old);
}

void TWinControl::AnchorChildren(const TRect& old) {
    int dx = Width() - old.Width();
    int dy = Height() - old.Height();
    for (TControl* child : controls_) {
        TRect r = child->BoundsRect();
        TAnchors a = child->Anchors();
        // With akLeft and akRight the child stretches by the width change; with akRight alone it
        // moves. For example, when the parent grows from 100 to 140, a child at 10..50 with only
        // akRight moves to 50..90.
        if (a & akRight) {
            if (a & akLeft)
                r.Right += dx;
            else
                r.Left += dx, r.Right += dx;
        }
        if (a & akBottom) {
            if (a & akTop)
                r.Bottom += dy;
            else
                r.Top += dy, r.Bottom += dy;
        }
        child->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        // Alignment is applied again after anchoring, so an alLeft child still takes the parent's
        // new height.
        child->ApplyAlign();
    }
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    // Only windowed children take part in the tab order, and they join at its end.
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        tabList_.push_back(windowed);
}

void TWinControl::RemoveControl(TControl* control) {
    std::erase(controls_, control);
    std::erase(tabList_, control);
}

}  // namespace orvik
