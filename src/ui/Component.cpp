/*
 * Each component joins its owner's list when it is built, and leaves that list when it is
 * destroyed, after first freeing the components it owns.
 */
#include "ui/Component.h"

#include <algorithm>

namespace orvik {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Clearing owner_ first stops the deleted component's destructor from trying to erase
        // itself from this list again.
        last->owner_ = nullptr;
        delete last;
    }
}

TComponent* TComponent::FindComponent(std::u16string_view name) const {
    auto found = std::find_if(components_.begin(), components_.end(), [&](TComponent* c) { return c->Name() == name; });
    return found == components_.end() ? nullptr : *found;
}

}  // namespace orvik
