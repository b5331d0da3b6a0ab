#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/input/FloatingJoystick.h"

class Ingame;
class Player;

/// The heads-up display of a match: the countdown, then the stage's remaining time, the
/// survivor count, which light is on and how much of the green phase is left. It is also the
/// match's clock: when the stage time runs out it ends the match as lost.
///
/// It also holds the touch joystick the player's runner reads, fed by the input system's
/// pointers, and the state of the attack and skill buttons, which the input system's "Attack"
/// and "Skill" buttons press (keys, pads, the on-screen buttons and the bot alike).
///
/// Until the widget layer exists the labels are kept as texts and the indicators as nodes;
/// the match view draws them.
class UIGame : public sf::Component {
public:
    SF_COMPONENT(UIGame)

    sf::Ref<Ingame> ingame;
    sf::Ref<sf::Node> redLight;
    sf::Ref<sf::Node> greenLight;

    UIGame();
    UIGame(const UIGame& other);
    ~UIGame() override;

    /// How the match ended, as far as the HUD has been told.
    enum class Result { None, GameOver, GameClear };

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows a countdown number, and "GO!" for 0.
    void UpdateWaitingRoomTime(int time);

    const std::string& GetGameTimeText() const { return textGameTime; }
    const glm::vec4& GetGameTimeColor() const { return textGameTimeColor; }
    const std::string& GetSurvivorText() const { return textSurvivor; }
    float GetGreenLightGauge() const { return greenLightGauge; }
    bool IsGaugeShown() const { return gaugeShown; }
    float GetElapsedTime() const { return elasedTime; }
    bool IsClockRunning() const;

    /// The touch joystick; never null.
    sf::FloatingJoystick* GetJoystick() { return &joystick; }
    const sf::FloatingJoystick* GetJoystick() const { return &joystick; }

    bool IsRedLightOn() const { return redLightOn; }
    bool IsGreenLightOn() const { return greenLightOn; }
    /// Fill of the attack button's cooldown overlay: 1 right after an attack, 0 when ready.
    float GetAttackCoolTimeFill() const { return attackCoolTimeFill; }
    /// The attack and skill buttons show from the race start on.
    bool AreButtonsShown() const { return buttonsShown; }
    /// The lock image over the skill button.
    bool IsSkillLocked() const { return skillLocked; }
    Result GetResult() const { return result; }

    /// The attack button was tapped.
    void OnAttackButton();
    /// The skill button was tapped; the lock shows afterwards whether or not the skill ran.
    void OnSkillButton();

private:
    sf::Routine UpdateGameTime();
    void StopClock();
    void SetLights(bool red, bool green);
    void ListenToPointers();
    Player* GetPlayer() const;
    template <class E, class F>
    void Listen(E Ingame::*event, F&& callback);

    std::string textGameTime;
    glm::vec4 textGameTimeColor{1.0f};
    std::string textSurvivor;
    float greenLightGauge = 1.0f;
    bool gaugeShown = false;
    sf::RoutineHandle timeHandle;
    float elasedTime = 0.0f;
    sf::FloatingJoystick joystick;
    bool redLightOn = false;
    bool greenLightOn = false;
    float attackCoolTimeFill = 0.0f;
    bool buttonsShown = false;
    bool skillLocked = true;
    Result result = Result::None;
    std::vector<std::function<void()>> unsubscribers;
};
