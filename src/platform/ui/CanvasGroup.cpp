/*
 * Folds the opacity and input flags of canvas groups from the root down to a node, computed afresh
 * on request. Changes to interactability or parent-ignoring, and enabling or disabling a group,
 * refresh the selectables below; writing the public alpha or blocksRaycasts does not.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/Selectable.h"

namespace sf::ui {
namespace {

// Descends through nested groups too, even those that ignore their parents.
void MarkLooks(Node& node) {
    for (const auto& c : node.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()))
            s->RefreshLook();
    for (const auto& child : node.children())
        MarkLooks(*child);
}

}  // namespace

void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable_ == interactable)
        return;
    // Stored before the walk, so a refresh that reads the flag sees the new value.
    interactable_ = interactable;
    LooksBelowChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    if (ignoreParentGroups_ == ignore)
        return;
    ignoreParentGroups_ = ignore;
    LooksBelowChanged();
}

void CanvasGroup::OnEnable() {
    LooksBelowChanged();
}

// Also on the way out when destroyed: the looks are worked out again once it is gone.
void CanvasGroup::OnDisable() {
    LooksBelowChanged();
}

void CanvasGroup::LooksBelowChanged() {
    if (node())
        MarkLooks(*node());
}

GroupState ApplyGroups(const GroupState& parent, const Node& node) {
    GroupState state = parent;
    for (const auto& c : node.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->enabled())
            continue;
        const float alpha = std::clamp(g->alpha, 0.0f, 1.0f);
        // Parent alpha 0.5 and group alpha 0.4 give 0.2, or 0.4 when ignoring parents, which also
        // discards groups earlier on this node.
        if (g->ignoreParentGroups())
            state = {alpha, g->interactable(), g->blocksRaycasts};
        else
            state = {state.alpha * alpha, state.interactable && g->interactable(),
                     state.blocksRaycasts && g->blocksRaycasts};
    }
    return state;
}

GroupState InheritedGroupState(const Node& node) {
    // Recursion ends above the root with the defaults: opaque, interactable, blocking.
    const GroupState parent = node.parent() ? InheritedGroupState(*node.parent()) : GroupState{};
    return ApplyGroups(parent, node);
}

}  // namespace sf::ui
