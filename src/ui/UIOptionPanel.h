#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

class UIPanelControls;
class UIPanelOKBox;
class UITutorial;
namespace sf::ui {
class RectTransform;
class Slider;
class Text;
}  // namespace sf::ui

/// What the match's and the lobby's options share: the music and effect volume sliders (0 to
/// 1), each moving its mixer channel at once and showing its percentage, and a button that asks
/// for confirmation before it leaves (UIPanelGameOption: the match; UIPanelOption: the game).
/// The volumes go into the profile and are stored at its next save. Neither pauses the match.
/// The confirmation box closes itself on its own buttons, not with the panel. A sliding panel
/// (see SlidingPanel).
class UIOptionPanel : public Brindle::UI::UIBase {
public:
    sf::Ref<sf::ui::Slider> bgmVolumeBar;
    sf::Ref<sf::ui::Text> textBGMVolume;
    sf::Ref<sf::ui::Slider> effectVolumeBar;
    sf::Ref<sf::ui::Text> textEffectVolume;
    /// Sound, then Close().
    sf::Ref<Brindle::UI::UIButtonBase> btnPanelExit;
    /// Sound, then the confirmation box.
    sf::Ref<Brindle::UI::UIButtonBase> btnGameExit;
    sf::Ref<UIPanelOKBox> panelGameExitOKBox;
    /// Optional: sound, then the control options over this panel.
    sf::Ref<Brindle::UI::UIButtonBase> btnControls;
    sf::Ref<UIPanelControls> panelControls;
    /// Optional: sound, then the tutorial's card (HOW TO PLAY).
    sf::Ref<Brindle::UI::UIButtonBase> btnHowToPlay;
    sf::Ref<UITutorial> tutorial;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    /// Shows the panel with the sliders at the profile's volumes.
    void Open() override;
    void Close() override;

protected:
    /// What the confirmation box's OK does.
    virtual void ExitConfirmed() = 0;
};
