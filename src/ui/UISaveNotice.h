#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class GameManager;
namespace sf {
class Node;
namespace ui {
class Text;
}
}  // namespace sf

/// A short line over every screen when the profile could not be saved ("Progress not saved"),
/// and from the start when another run of the game holds the profile or its folder could not
/// be opened. It lets touches through
/// and goes after a few seconds; the game plays on either way.
class UISaveNotice : public sf::Component {
public:
    SF_COMPONENT(UISaveNotice)

    static constexpr const char* NOT_SAVED_TEXT = "Progress not saved";
    static constexpr const char* READ_ONLY_TEXT =
        "This profile is open in another game:\nprogress is not saved";
    static constexpr const char* UNAVAILABLE_TEXT =
        "The profile folder cannot be opened:\nprogress is not saved";

    /// The line.
    sf::Ref<sf::ui::Text> label;
    /// What is shown while the notice is up: the line's plate (the line's node when none).
    sf::Ref<sf::Node> plate;
    /// Seconds the notice stays up (unscaled time).
    float showSeconds = 4.0f;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    /// Shows `text` for showSeconds from now.
    void Show(const std::string& text);
    bool IsShown() const;

private:
    sf::Node* Shown() const;

    struct State {
        sf::Ref<GameManager> listened;
        sf::ListenerId listener = 0;
        double hideAt = 0.0;
    };
    sf::FreshOnCopy<State> state_;
};
