#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"

namespace sf {
class Node;
namespace ui {
class RectTransform;
}
}  // namespace sf

/// The steps the result and option panels share. The content leaves such a panel active and
/// out of view, so that its creation step has run before its first opening; opening brings it
/// to the anchored position (0, 0) and shows it, closing hides it and puts it back.
namespace SlidingPanel {

/// On creation: the panel's own rectangle and the anchored position the content gave it.
void Record(sf::Node& node, sf::Ref<sf::ui::RectTransform>& panelRect, glm::vec2& originPosition);
/// Opening: to the middle, shown.
void SlideIn(sf::Node& node, sf::ui::RectTransform* panelRect);
/// Closing: hidden, back out of view.
void SlideOut(sf::Node& node, sf::ui::RectTransform* panelRect, glm::vec2 originPosition);

}  // namespace SlidingPanel
