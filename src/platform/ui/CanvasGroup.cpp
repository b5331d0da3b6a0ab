/*
 * Folds canvas groups into one opacity and two input flags, from the outermost ancestor down to
 * the node.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace sf::ui {

GroupState ApplyGroups(const GroupState& parent, const Node& node) {
    GroupState state = parent;
    for (const auto& c : node.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || !g->enabled())
            continue;
        const float alpha = std::clamp(g->alpha, 0.0f, 1.0f);
        // This also discards groups applied earlier on the same node, so component order matters.
        if (g->ignoreParentGroups)
            state = {alpha, g->interactable, g->blocksRaycasts};
        else
            state = {state.alpha * alpha, state.interactable && g->interactable,
                     state.blocksRaycasts && g->blocksRaycasts};
    }
    return state;
}

// The recursion applies the root's groups first; nested alphas of 0.5 and 0.5 give 0.25.
GroupState InheritedGroupState(const Node& node) {
    const GroupState parent = node.parent() ? InheritedGroupState(*node.parent()) : GroupState{};
    return ApplyGroups(parent, node);
}

}  // namespace sf::ui
