#pragma once
#include <span>

#include "app/replay/Replay.h"

class Ingame;
namespace sf {
class Input;
struct PointerEvent;
}  // namespace sf

/// The controls a replay holds, read from and fed back into the input system, where the game
/// reads them: the raw "Horizontal" and "Vertical" axes the player's runner steers with and the
/// "Attack" and "Skill" buttons (keys, pads and the bot), the back key's presses (a pause), the
/// pointer events the screens, the
/// HUD's joystick and its buttons take (fingers and the mouse), and the screen size they are
/// laid out on. Whoever steers goes through these, so a bot-played match replays without the
/// bot.
class ReplayControls {
public:
    explicit ReplayControls(sf::Input& input) : input_(input) {}

    /// This frame's axes, buttons and screen (the frame time and pointers are left 0).
    ReplayFrame Read() const;
    /// Makes the frame's controls this frame's, over whatever the devices said, and applies
    /// its pointer events. Call it right after the poll.
    void Apply(const ReplayFrame& frame, std::span<const ReplayPointer> pointers);

    static ReplayPointer ToReplay(const sf::PointerEvent& event);

private:
    sf::Input& input_;
};

/// How the match stands: won, lost and how, or not over yet.
ReplayOutcome OutcomeOf(const Ingame& match);
