#include "ui/UIGame.h"

#include <algorithm>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "runners/Player.h"
#include "runners/skills/Skill.h"

namespace {
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
}  // namespace

UIGame::UIGame() = default;

UIGame::UIGame(const UIGame& other)
    : sf::Component(other),
      ingame(other.ingame),
      redLight(other.redLight),
      greenLight(other.greenLight),
      joystick(other.joystick.settings()) {}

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
            // Only a skill the player uses on demand opens the button.
            const Player* player = GetPlayer();
            const Skill* skill = player ? player->GetCurrentSkill() : nullptr;
            skillLocked = !(skill && skill->actionType() == Skill::ActionType::Active);
        });
        Listen(&Ingame::onGameStart, [this] {
            elasedTime = 0.0f;
            textGameTimeColor = kWhite;
            timeHandle = StartRoutine(UpdateGameTime());
            buttonsShown = true;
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
        Listen(&Ingame::onGameOver, [this] {
            StopClock();
            result = Result::GameOver;
            joystick.Release();
        });
        Listen(&Ingame::onGameClear, [this] {
            StopClock();
            result = Result::GameClear;
            joystick.Release();
        });
    }
    ListenToPointers();
    textGameTime = "Ready";
    SetLights(false, false);
    gaugeShown = false;
    greenLightGauge = 1.0f;
    buttonsShown = false;
}

void UIGame::ListenToPointers() {
    sf::Input* input = engine().GetSystem<sf::Input>();
    if (!input)
        return;
    // The engine outlives this component's scene with its systems, so the input system is still
    // there when the listener is removed.
    const sf::ListenerId id = input->onPointer.AddListener(
        [this](const sf::PointerEvent& e) { joystick.HandlePointer(e); });
    unsubscribers.push_back([input, id] { input->onPointer.RemoveListener(id); });
}

Player* UIGame::GetPlayer() const {
    Ingame* match = ingame.get();
    return match ? match->GetPlayer() : nullptr;
}

void UIGame::Update() {
    if (buttonsShown) {
        if (const sf::Input* input = engine().GetSystem<sf::Input>()) {
            if (input->GetButtonDown("Attack"))
                OnAttackButton();
            if (input->GetButtonDown("Skill"))
                OnSkillButton();
        }
    }
    const Player* player = GetPlayer();
    if (!player)
        return;
    const float fill = 1.0f - player->GetCurrentAttackCooldown() / player->GetMaxAttackCooldown();
    attackCoolTimeFill = std::clamp(fill, 0.0f, 1.0f);
}

void UIGame::OnAttackButton() {
    if (Player* player = GetPlayer())
        player->TryUseAttack();
}

void UIGame::OnSkillButton() {
    if (Player* player = GetPlayer())
        player->TryUseSkill();
    skillLocked = true;
}

void UIGame::OnDestroy() {
    for (auto& unsubscribe : unsubscribers)
        unsubscribe();
    unsubscribers.clear();
}

void UIGame::SetLights(bool red, bool green) {
    redLightOn = red;
    greenLightOn = green;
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
