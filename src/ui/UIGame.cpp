#include "ui/UIGame.h"

#include <algorithm>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace {
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
}  // namespace

UIGame::UIGame() = default;

UIGame::UIGame(const UIGame& other)
    : sf::Component(other),
      ingame(other.ingame),
      redLight(other.redLight),
      greenLight(other.greenLight) {}

UIGame::~UIGame() = default;

template <class E, class F>
void UIGame::Listen(E Ingame::*event, F&& callback) {
    Ingame* match = ingame.get();
    const sf::ListenerId id = (match->*event).AddListener(std::forward<F>(callback));
    unsubscribers.push_back([ref = ingame, event, id] {
        if (Ingame* m = ref.get())
            (m->*event).RemoveListener(id);
    });
}

void UIGame::Awake() {
    elasedTime = 0.0f;
    if (ingame) {
        Listen(&Ingame::onGameReady, [this] {
            textSurvivor = std::to_string(ingame->GetActorSpawnCount());
            textGameTime = "5";  // the waiting room's length
            SetLights(false, false);
            gaugeShown = false;
            greenLightGauge = 1.0f;
        });
        Listen(&Ingame::onGameStart, [this] {
            elasedTime = 0.0f;
            textGameTimeColor = kWhite;
            timeHandle = StartRoutine(UpdateGameTime());
        });
        Listen(&Ingame::onStartGreenLight, [this] {
            SetLights(false, true);
            gaugeShown = true;
            greenLightGauge = 1.0f;
        });
        Listen(&Ingame::onChangedDangerGauge,
               [this](float value) { greenLightGauge = std::clamp(1.0f - value, 0.0f, 1.0f); });
        Listen(&Ingame::onStartRedLight, [this] {
            SetLights(true, false);
            gaugeShown = false;
        });
        Listen(&Ingame::onChangedActors,
               [this](int count) { textSurvivor = std::to_string(count); });
        Listen(&Ingame::onGameOver, [this] { StopClock(); });
        Listen(&Ingame::onGameClear, [this] { StopClock(); });
    }
    textGameTime = "Ready";
    SetLights(false, false);
    gaugeShown = false;
    greenLightGauge = 1.0f;
}

void UIGame::OnDestroy() {
    for (auto& unsubscribe : unsubscribers)
        unsubscribe();
    unsubscribers.clear();
}

void UIGame::SetLights(bool red, bool green) {
    if (sf::Node* n = redLight.get())
        n->SetActive(red);
    if (sf::Node* n = greenLight.get())
        n->SetActive(green);
}

void UIGame::UpdateWaitingRoomTime(int time) {
    if (time == 0) {
        textGameTime = "GO!";
        return;
    }
    if (time <= 3)
        textGameTimeColor = kRed;
    textGameTime = std::to_string(time);
}

bool UIGame::IsClockRunning() const {
    return IsRoutineRunning(timeHandle);
}

void UIGame::StopClock() {
    if (timeHandle)
        StopRoutine(timeHandle);
}

sf::Routine UIGame::UpdateGameTime() {
    const GameDifficultyData* stage = GameManager::Instance()->GetCurrentDifficultyData();
    while (true) {
        elasedTime += engine().deltaTime();
        const float remaining = stage->gameTime - elasedTime;
        if (remaining <= 0.0f) {
            textGameTime = Brindle::Util::ConvertToTimeMinSecFormat(0.0f);
            Ingame* match = ingame.get();
            if (match && !match->IsState(Ingame::GameState::GameClear))
                match->GameOver();
            co_return;
        }
        textGameTime = Brindle::Util::ConvertToTimeMinSecFormat(remaining);
        co_await sf::NextFrame{};
    }
}
