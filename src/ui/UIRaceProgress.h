#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf::ui {
class RectTransform;
class Text;
}  // namespace sf::ui
class Ingame;

/// The race's pace at a glance: a track from the start line (its bottom) to the goal (its top)
/// with a dot for every runner still in the race, the player's own bigger and marked with the
/// player's place in the field. Put it in the HUD beside UIGame, whose match it follows; it
/// shows from the race start until the match ends.
class UIRaceProgress : public sf::Component {
public:
    SF_COMPONENT(UIRaceProgress)

    /// The node shown while the race runs.
    sf::Ref<sf::Node> bar;
    /// The player's dot, moved along its parent's rectangle from the bottom (the start line) to
    /// the top (the goal).
    sf::Ref<sf::ui::RectTransform> playerDot;
    /// "3rd": the player's place among the runners in the race (optional).
    sf::Ref<sf::ui::Text> textPlace;
    /// A rival's dot, copied beside itself once for each rival when the race starts (it stays
    /// hidden); its parent should lie under the player's dot, which then draws over them.
    sf::Ref<sf::ui::RectTransform> rivalDot;

    void Start() override;
    void LateUpdate() override;

    /// "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", "21st".
    static std::string PlaceText(int place);
    /// The player's place shown last (1 is in front); 0 before the race.
    int GetPlace() const { return state_.place; }

private:
    void MakeRivalDots(int count);
    static void Place(sf::ui::RectTransform& dot, float progress);

    struct State {
        sf::Ref<Ingame> match;
        std::vector<sf::Ref<sf::ui::RectTransform>> rivals;
        int place = 0;
        bool shown = false;
    };
    sf::FreshOnCopy<State> state_;
};
