#pragma once
#include "app/replay/Replay.h"
#include "platform/core/Object.h"

class Ingame;
class Player;
class UIGame;
namespace sf {
class Input;
}

/// The controls a replay holds, read from and fed back into the places the runner reads them:
/// the input system's two raw axes the player's runner steers with, its "Attack" and "Skill"
/// buttons, and the HUD's touch joystick. Whoever steers (a player, the bot) goes through these,
/// so a bot-played match replays without the bot.
class ReplayControls {
public:
    ReplayControls(sf::Input& input, const Ingame& match);

    /// This frame's controls (the frame time is left 0).
    ReplayFrame Read() const;
    /// Makes the frame's controls this frame's, over whatever the devices said.
    void Apply(const ReplayFrame& frame);

private:
    sf::Input& input_;
    sf::Ref<Player> player_;
    sf::Ref<UIGame> hud_;
};

/// How the match stands: won, lost and how, or not over yet.
ReplayOutcome OutcomeOf(const Ingame& match);
