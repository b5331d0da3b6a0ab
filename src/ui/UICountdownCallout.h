#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/ui/UIPainter.h"

namespace sf::ui {
class CanvasGroup;
class Text;
}  // namespace sf::ui

/// Repeats the HUD's countdown big in the middle of the screen, and calls the race start.
/// While the clock label shows no time ("Ready", 5 .. 1) the callout shows the same text in
/// the same colour; when the label turns to a time the callout shows `goText`, which grows and
/// fades away over `goSeconds`. It only reads the label: the HUD never knows it is there.
class UICountdownCallout : public sf::Component {
public:
    SF_COMPONENT(UICountdownCallout)

    /// The HUD's clock label.
    sf::Ref<sf::ui::Text> source;
    /// The big label; its node is shown and hidden.
    sf::Ref<sf::ui::Text> label;
    /// Fades the call; optional.
    sf::Ref<sf::ui::CanvasGroup> group;
    std::string goText = "GO!";
    sf::ui::Color goColor{0.35f, 0.9f, 0.45f, 1.0f};
    float goSeconds = 0.9f;

    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool shown);

    struct State {
        bool counting = false;  ///< the label showed the countdown
        double goAt = -1.0;     ///< when the race start was called; < 0: not yet
        bool done = false;
    };
    sf::FreshOnCopy<State> state_;
};
