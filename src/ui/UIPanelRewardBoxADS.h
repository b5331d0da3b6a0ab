#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/framework/UIButtonBase.h"

namespace sf::ui {
class RectTransform;
}

/// The small offer panel of the lobby's bonus box: what the box holds, the way to watch for it
/// (a button that belongs to UIBonusReward) and a way out that leaves the offer running. A
/// sliding panel (see SlidingPanel) that raises no panel events.
class UIPanelRewardBoxADS : public sf::Component {
public:
    SF_COMPONENT(UIPanelRewardBoxADS)

    /// Sound, then Close().
    sf::Ref<Brindle::UI::UIButtonBase> btnExit;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    void Open();
    void Close();
};
