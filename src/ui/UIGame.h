#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Ingame;

/// The heads-up display of a match: the countdown, then the stage's remaining time, the
/// survivor count, which light is on and how much of the green phase is left. It is also the
/// match's clock: when the stage time runs out it ends the match as lost.
///
/// Until the widget layer exists the labels are kept as texts and the indicators as nodes.
class UIGame : public sf::Component {
public:
    SF_COMPONENT(UIGame)

    sf::Ref<Ingame> ingame;
    sf::Ref<sf::Node> redLight;
    sf::Ref<sf::Node> greenLight;

    UIGame();
    UIGame(const UIGame& other);
    ~UIGame() override;

    void Awake() override;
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

private:
    sf::Routine UpdateGameTime();
    void StopClock();
    void SetLights(bool red, bool green);
    template <class E, class F>
    void Listen(E Ingame::*event, F&& callback);

    std::string textGameTime;
    glm::vec4 textGameTimeColor{1.0f};
    std::string textSurvivor;
    float greenLightGauge = 1.0f;
    bool gaugeShown = false;
    sf::RoutineHandle timeHandle;
    float elasedTime = 0.0f;
    std::vector<std::function<void()>> unsubscribers;
};
