#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

namespace sf::ui {
class RectTransform;
}

/// Shown by the HUD when the match is lost: leads back to the lobby. No reward, no video. A
/// sliding panel (see SlidingPanel).
class UIPanelGameOver : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UIPanelGameOver)

    /// Back to the lobby, without a sound.
    sf::Ref<Brindle::UI::UIButtonBase> btnExit;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    void Open() override;
    void Close() override;
};
