// Named objects with an owner. An owner frees the components it owns when it
// is freed (last created first), so a component given an owner must be made
// with `new`; one without an owner is freed by whoever made it.
#pragma once

#include "ui/UiTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvik {

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::u16string& Name() const { return name_; }
    void SetName(std::u16string name) { name_ = std::move(name); }

    size_t ComponentCount() const { return components_.size(); }
    TComponent* Components(size_t index) const { return components_.at(index); }
    // The owned component with this name (case-sensitive), or nullptr.
    TComponent* FindComponent(std::u16string_view name) const;

protected:
    // Frees the owned components now, last created first.
    void DestroyComponents();

private:
    TComponent* owner_;
    std::u16string name_;
    std::vector<TComponent*> components_;
};

}  // namespace orvik
