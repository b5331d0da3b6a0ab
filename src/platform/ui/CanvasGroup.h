#pragma once
#include "platform/core/Component.h"

namespace sf {
class Node;
class TypeRegistry;
}  // namespace sf

namespace sf::ui {

void RegisterUITypes(TypeRegistry& registry);

/// Opacity and input flags of a whole subtree of widgets, combined with the groups above it.
class CanvasGroup : public Component {
public:
    SF_COMPONENT(CanvasGroup)

    /// 0..1, multiplies the opacity of everything below.
    float alpha = 1.0f;
    /// Whether the widgets below catch pointers; when false pointers pass through to what lies
    /// behind.
    bool blocksRaycasts = true;

    /// Whether the buttons and sliders below react (and look it).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Start afresh here instead of combining with the groups above.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterUITypes(TypeRegistry& registry);
    /// What the buttons and sliders below show may have changed.
    void LooksBelowChanged();

    bool interactable_ = true;
    bool ignoreParentGroups_ = false;
};

/// What the canvas groups of a node and its ancestors leave for the node.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// The state inside `node` given the state of its parent: the node's own enabled groups apply.
GroupState ApplyGroups(const GroupState& parent, const Node& node);
/// The state of a node from its canvas groups and those of its ancestors.
GroupState InheritedGroupState(const Node& node);

}  // namespace sf::ui
