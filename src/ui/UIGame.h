#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf::ui {
class Image;
class Joystick;
class Slider;
class Text;
}  // namespace sf::ui
namespace Brindle::UI {
class UIButtonBase;
}
class Ingame;
class Player;
class UIPanelGameClear;
class UIPanelGameOption;
class UIPanelGameOver;
class UISkill;

/// The heads-up display of a match, on the widgets of its screen (UI/HUD): the countdown, then
/// the stage's remaining time, the survivor count, which light is on and how much of the green
/// phase is left, the attack button with its cooldown overlay, the skill button with its lock,
/// and the options button. At the end of the match it opens the game-over or the clear panel.
///
/// It is also the match's clock: when the stage time runs out it ends the match as lost. And
/// it owns the touch joystick the player's runner reads.
///
/// The input system's "Attack" and "Skill" buttons (keys, pads, the bot) work the attack and
/// skill buttons as a tap on them does, while they are shown and interactable.
class UIGame : public sf::Component {
public:
    SF_COMPONENT(UIGame)

    /// The match shown. Left empty in the shared screen, it is the match of the HUD's own
    /// scene that names this HUD (or else the first one there).
    sf::Ref<Ingame> ingame;
    sf::Ref<sf::ui::Joystick> joystick;
    sf::Ref<sf::ui::Text> textGameTime;
    sf::Ref<sf::ui::Text> textSurvivor;
    sf::Ref<sf::Node> redLight;
    sf::Ref<sf::Node> greenLight;
    /// Share of the green phase still to run, 0..1.
    sf::Ref<sf::ui::Slider> greenLightGauge;
    /// Over the attack button: full right after an attack, empty when it is ready.
    sf::Ref<sf::ui::Image> imgAttackCoolTime;
    sf::Ref<Brindle::UI::UIButtonBase> btnOption;
    sf::Ref<Brindle::UI::UIButtonBase> btnAttack;
    sf::Ref<UISkill> btnSkill;
    sf::Ref<UIPanelGameOver> panelGameOver;
    sf::Ref<UIPanelGameClear> panelGameClear;
    sf::Ref<UIPanelGameOption> panelOption;
    /// Shown at the goal when the match has a ghost: the gap to its time (optional).
    sf::Ref<sf::Node> ghostGap;
    sf::Ref<sf::ui::Text> textGhostGap;

    UIGame() = default;
    ~UIGame() override;

    void Awake() override;
    /// Shows the field's size at once, before the match counts the runners in.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The touch joystick the player's runner reads, or null.
    sf::ui::Joystick* GetJoystick() const;

    /// The back key with no panel open: pauses the match and shows its options (offering to
    /// leave it), unless they show already.
    void Pause();

    /// Called by the waiting room once per frame of the countdown with the whole seconds left
    /// (5 down to 1), and finally with 0 ("GO!").
    void UpdateWaitingRoomTime(int time);

    /// Seconds since the race started; 0 until then.
    float GetElapsedTime() const { return run_.elasedTime; }
    bool IsClockRunning() const;

    /// The race time of the ghost in this match (its recorded clear, seconds). When the
    /// player's runner reaches the goal the HUD shows the gap to it.
    void SetGhostRaceTime(float seconds);
    /// A gap in seconds as the HUD shows it: "-1.23 s" ahead of the ghost, "+0.40 s" behind.
    static std::string GapText(double seconds);

private:
    sf::Routine UpdateGameTime();
    void StopClock();
    void OnGameReady();
    void OnGameStart();
    /// At the goal, with a ghost: shows the gap once.
    void ShowGhostGap();
    void WireButtons();
    /// The keyboard's, the pad's and the bot's presses of "Attack" and "Skill".
    void ReadButtonInputs();
    Player* GetPlayer() const;
    template <class E, class F>
    void Listen(E Ingame::*event, F&& callback);

    struct RunState {
        sf::RoutineHandle timeHandle;
        float elasedTime = 0.0f;
        float ghostTime = -1.0f;  ///< the ghost's race time; below 0 without a ghost
        bool gapShown = false;
        bool lightsOff = false;  ///< the match has ended: the lamps and the warning are gone
        std::vector<std::function<void()>> unsubscribers;
    };
    /// A copy starts fresh: no clock, no listeners.
    sf::FreshOnCopy<RunState> run_;
};
