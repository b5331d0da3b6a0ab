#pragma once
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"

namespace Brindle::UI {

/// A data asset that keeps a stack of panel sets, for "back" navigation. It only records the
/// sets; its owner opens and closes what it pops.
///
/// Loaded assets are shared read-only (`sf::AssetRef<UIFlowStack>`); the stack is run-time
/// state of the shared asset, so its operations are usable on it and the stack is mutable.
class UIFlowStack {
public:
    /// A set of panels, compared by identity; the panels are shared, not owned.
    using Panels = std::vector<sf::Ref<UIBase>>;

    struct UIContainer {
        /// A copy of the set that was pushed.
        Panels panels;
    };

    /// The stack, bottom first (the last element is the top), or null before the first Push.
    const std::vector<UIContainer>* flowStack() const {
        return flowStack_ ? &*flowStack_ : nullptr;
    }

    /// Pushes a copy of the set, unless it shares a panel with a set on the stack. No set:
    /// logs "Null param !!" and changes nothing.
    void Push(const Panels* objs) const;
    /// The top set, removed; nothing when the stack is empty or was never used.
    std::optional<Panels> Pop() const;
    void Clear() const;

private:
    /// Whether a panel of `objs` is in a set on the stack.
    bool Equals(const Panels& objs) const;

    mutable std::optional<std::vector<UIContainer>> flowStack_;
};

}  // namespace Brindle::UI
