#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

namespace sf::ui {
class RectTransform;
}

/// The options of the match, opened by the HUD's options button; the match runs on behind it.
/// For now it offers going back to the race and leaving the match. A sliding panel (see
/// SlidingPanel).
class UIPanelGameOption : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UIPanelGameOption)

    /// Sound, then closes the panel.
    sf::Ref<Brindle::UI::UIButtonBase> btnPanelExit;
    /// Sound, then leaves the match (the match is abandoned without a result).
    sf::Ref<Brindle::UI::UIButtonBase> btnGameExit;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    void Open() override;
    void Close() override;
};
