#pragma once
#include <glm/vec2.hpp>

#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"

namespace sf::ui {
class RectTransform;
class Slider;
class Text;
}  // namespace sf::ui
namespace Brindle::UI {
class UIButtonBase;
}
struct PlayerOptions;

/// The player's control options (content: UI/PanelControls), opened from the options panels:
/// left-handed, the joystick floating or fixed and its size, the buttons' size, reduced motion
/// and vibration. Every change is stored at once (GameManager::SetOptions) and the HUD lays
/// itself out anew. A sliding panel (see SlidingPanel) that takes every touch while open.
class UIPanelControls : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UIPanelControls)

    /// Sound, then closed.
    sf::Ref<Brindle::UI::UIButtonBase> btnClose;
    // Each button turns its option over and shows it in its label.
    sf::Ref<Brindle::UI::UIButtonBase> btnLeftHanded;
    sf::Ref<sf::ui::Text> textLeftHanded;
    sf::Ref<Brindle::UI::UIButtonBase> btnJoystickFixed;
    sf::Ref<sf::ui::Text> textJoystickFixed;
    sf::Ref<Brindle::UI::UIButtonBase> btnReducedMotion;
    sf::Ref<sf::ui::Text> textReducedMotion;
    sf::Ref<Brindle::UI::UIButtonBase> btnVibration;
    sf::Ref<sf::ui::Text> textVibration;
    /// Sizes, PlayerOptions::MIN_SIZE to MAX_SIZE, with their percentages.
    sf::Ref<sf::ui::Slider> joystickSizeBar;
    sf::Ref<sf::ui::Text> textJoystickSize;
    sf::Ref<sf::ui::Slider> buttonSizeBar;
    sf::Ref<sf::ui::Text> textButtonSize;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    /// Shows the options as they stand.
    void Open() override;
    void Close() override;

private:
    void Change(void (*change)(PlayerOptions&));
    void Show();

    struct State {
        bool showing = false;  ///< the sliders are being set to the options: not a change
    };
    sf::FreshOnCopy<State> state_;
};
