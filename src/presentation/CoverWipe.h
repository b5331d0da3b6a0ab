#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace sf {
class Animator;
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
}  // namespace sf

/// Draws the transition cover from its animator: the panels' fill amounts run from 0 (open) to
/// 1 (closed) as the closing and opening states play, and the emblem in the middle fades in
/// with them. The states are the cover's own ("idle", "idle_to_transition",
/// "transition_idle", "transition_idle_to_finish"); their clips carry no curves of their own.
class CoverWipe : public sf::Component {
public:
    SF_COMPONENT(CoverWipe)

    sf::Ref<sf::Animator> animator;
    /// Filled images that close over the screen.
    std::vector<sf::Ref<sf::ui::Image>> panels;
    /// Shown as the cover closes (its alpha follows the panels, a little later).
    sf::Ref<sf::ui::CanvasGroup> emblem;

    /// How far closed the cover is, 0 to 1, from the animator's state and time.
    float Closed() const;

    void LateUpdate() override;
};
