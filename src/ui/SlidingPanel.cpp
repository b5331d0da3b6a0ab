/*
 * Shows a panel at anchored zero and hides it at its recorded position.
 */
#include "ui/SlidingPanel.h"

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace SlidingPanel {

void Record(sf::Node& node, sf::Ref<sf::ui::RectTransform>& panelRect, glm::vec2& originPosition) {
    panelRect = node.GetComponent<sf::ui::RectTransform>();
    // Without a RectTransform the slides only toggle the node.
    originPosition = panelRect ? panelRect->anchoredPosition : glm::vec2(0.0f);
}

void SlideIn(sf::Node& node, sf::ui::RectTransform* panelRect) {
    if (panelRect)
        panelRect->anchoredPosition = glm::vec2(0.0f);
    node.SetActive(true);
}

void SlideOut(sf::Node& node, sf::ui::RectTransform* panelRect, glm::vec2 originPosition) {
    // Hiding comes first so that the jump back, say from (0, 0) to (900, 0), is not seen.
    node.SetActive(false);
    if (panelRect)
        panelRect->anchoredPosition = originPosition;
}

}  // namespace SlidingPanel
