#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf::ui {
class Joystick;
class RectTransform;
}  // namespace sf::ui
struct PlayerOptions;
class GameManager;

/// Lays the HUD's controls out by the player's options (GameManager::GetOptions), at once and
/// whenever they change: left-handed swaps the sides of `mirrored` (the joystick's area and
/// base, the attack and skill buttons and the hints over them), the joystick floats to the
/// finger or stays fixed, and the joystick and the buttons grow or shrink by their sizes.
class UIControlLayout : public sf::Component {
public:
    SF_COMPONENT(UIControlLayout)

    sf::Ref<sf::ui::Joystick> joystick;
    /// Mirrored left to right in the left-handed layout.
    std::vector<sf::Ref<sf::ui::RectTransform>> mirrored;
    /// Scaled by the joystick's size (its base; the knob's travel follows).
    std::vector<sf::Ref<sf::ui::RectTransform>> joystickScaled;
    /// Scaled by the buttons' size.
    std::vector<sf::Ref<sf::ui::RectTransform>> buttonScaled;

    ~UIControlLayout() override;
    void Awake() override;
    void OnDestroy() override;
    /// Lays the controls out for `options`.
    void Apply(const PlayerOptions& options);

private:
    struct Authored {
        sf::Ref<sf::ui::RectTransform> rect;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition;
        glm::vec3 scale;
    };
    struct State {
        std::vector<Authored> authored;
        float radius = 0.0f;
        sf::Ref<GameManager> manager;
        sf::ListenerId listener = 0;
        bool recorded = false;
    };
    void Record();
    const Authored* Find(const sf::ui::RectTransform* rect) const;
    sf::FreshOnCopy<State> state_;
};
