#include "presentation/MatchView.h"

#include <algorithm>
#include <string>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/input/Input.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Renderer.h"
#include "platform/rig/CameraBrain.h"
#include "platform/rig/VirtualCamera.h"
#include "presentation/CameraManager.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "toolkit/VTXGrid.h"
#include "ui/UIGame.h"

using CameraMode = CameraController::CameraMode;

namespace {

const char* ButtonName(HudLayout::Button button) {
    return button == HudLayout::Button::Skill ? "Skill" : "Attack";
}

sf::Node* PlayerBody(const Ingame& match) {
    const Player* player = match.GetPlayer();
    const Model* model = player ? player->GetModel() : nullptr;
    return model ? model->node() : nullptr;
}

}  // namespace

MatchView::MatchView(const MatchView& other) : sf::Component(other), ingame(other.ingame) {}

void MatchView::Start() {
    Bind();
}

void MatchView::Bind() {
    if (bound)
        return;
    bound = true;
    if (!ingame)
        ingame = engine().FindComponent<Ingame>();
    if (sf::Input* input = engine().GetSystem<sf::Input>()) {
        if (input->screenWidth() > 0 && input->screenHeight() > 0)
            screenSize = glm::vec2(input->screenWidth(), input->screenHeight());
        pointerListener =
            input->onPointer.AddListener([this](const sf::PointerEvent& e) { HandlePointer(e); });
        listeningPointers = true;
    }
    if (sf::Renderer* renderer = engine().GetSystem<sf::Renderer>()) {
        drawListener = renderer->onDrawOverlay.AddListener([this](sf::Canvas2D& c) { Draw(c); });
        listeningDraw = true;
    }
    // The ready view looks over the start grid.
    Ingame* match = ingame.get();
    CameraManager* camera = CameraManager::Instance();
    if (match && camera) {
        sf::Node* grid = match->startGrid ? match->startGrid->node() : nullptr;
        if (grid) {
            camera->SetFollowTarget(CameraMode::GameReady, grid);
            camera->SetLookAtTarget(CameraMode::GameReady, grid);
        }
        if (sf::CameraBrain* brain = camera->GetBrain())
            brain->Cut();
    }
    SetScreenSize(screenSize);
}

void MatchView::OnDestroy() {
    if (listeningPointers)
        if (sf::Input* input = engine().GetSystem<sf::Input>())
            input->onPointer.RemoveListener(pointerListener);
    if (listeningDraw)
        if (sf::Renderer* renderer = engine().GetSystem<sf::Renderer>())
            renderer->onDrawOverlay.RemoveListener(drawListener);
    listeningPointers = listeningDraw = false;
    Press(pressed, false);
}

UIGame* MatchView::Hud() const {
    const Ingame* match = ingame.get();
    return match ? match->GetUIGame() : nullptr;
}

void MatchView::SetScreenSize(glm::vec2 size) {
    screenSize = size;
    UIGame* hud = Hud();
    if (!hud)
        return;
    const HudLayout layout(size);
    sf::FloatingJoystick& stick = *hud->GetJoystick();
    sf::FloatingJoystickSettings settings = stick.settings();
    const sf::Rect& a = layout.joystickArea;
    settings.region = {a.x, a.y, a.width, a.height};
    settings.radius = layout.joystickRadius;
    settings.restPosition = layout.joystickRest;
    stick.SetSettings(settings);
}

void MatchView::Update() {
    Bind();
    if (const sf::Input* input = engine().GetSystem<sf::Input>()) {
        const glm::vec2 size(input->screenWidth(), input->screenHeight());
        if (size.x > 0 && size.y > 0 && size != screenSize)
            SetScreenSize(size);
    }
    FollowMatch();
}

void MatchView::FollowMatch() {
    const Ingame* match = ingame.get();
    const UIGame* hud = Hud();
    if (!match || !hud)
        return;
    const double now = engine().time();
    if (hud->AreButtonsShown() && raceStartTime < 0)
        raceStartTime = now;
    if (hud->IsRedLightOn()) {
        if (redLightTime < 0)
            redLightTime = now;
    } else {
        redLightTime = -1;
    }
    if (hud->GetResult() != UIGame::Result::None && resultTime < 0)
        resultTime = now;

    // After the result the camera leaves the chase view.
    const int ended = match->IsState(Ingame::GameState::GameClear)  ? 2
                      : match->IsState(Ingame::GameState::GameOver) ? 1
                                                                    : 0;
    if (ended == shownResult)
        return;
    shownResult = ended;
    CameraManager* camera = CameraManager::Instance();
    sf::Node* body = PlayerBody(*match);
    if (!camera || !body || ended == 0)
        return;
    const CameraMode mode = ended == 2 ? CameraMode::GameClear : CameraMode::GameOver;
    camera->SetFollowTarget(mode, body);
    camera->SetLookAtTarget(mode, body);
    camera->SetMode(mode);
    if (ended == 1)
        Press(pressed, false);
}

void MatchView::Press(HudLayout::Button button, bool down) {
    if (button == HudLayout::Button::None)
        return;
    if (sf::Input* input = engine().GetSystem<sf::Input>())
        input->SetVirtualButton(ButtonName(button), down);
    pressed = down ? button : HudLayout::Button::None;
    if (!down)
        pressedPointer = -1;
}

bool MatchView::HandlePointer(const sf::PointerEvent& event) {
    const UIGame* hud = Hud();
    const Ingame* match = ingame.get();
    const bool usable = hud && hud->AreButtonsShown() &&
                        !match->IsState(Ingame::GameState::GameOver) &&
                        !match->IsState(Ingame::GameState::GameClear);
    switch (event.phase) {
        case sf::PointerPhase::Down: {
            if (!usable || pressed != HudLayout::Button::None)
                return false;
            const HudLayout::Button hit = Layout().HitTest(event.position);
            if (hit == HudLayout::Button::None)
                return false;
            Press(hit, true);
            pressedPointer = event.id;
            return true;
        }
        case sf::PointerPhase::Move:
            return event.id == pressedPointer;
        case sf::PointerPhase::Up:
        case sf::PointerPhase::Cancel:
            if (event.id != pressedPointer)
                return false;
            Press(pressed, false);
            return true;
    }
    return false;
}

HudView MatchView::CurrentView() const {
    HudView v;
    const UIGame* hud = Hud();
    const Ingame* match = ingame.get();
    if (!hud || !match)
        return v;
    const double now = engine().time();
    v.raceStarted = hud->AreButtonsShown();
    v.finished =
        match->IsState(Ingame::GameState::GameOver) || match->IsState(Ingame::GameState::GameClear);
    if (!v.raceStarted) {
        v.countdownText = hud->GetGameTimeText();
        v.countdownColor = hud->GetGameTimeColor();
    }
    const GameManager* manager = GameManager::Instance();
    const GameDifficultyData* stage = manager ? manager->GetCurrentDifficultyData() : nullptr;
    if (v.raceStarted)
        v.clockText = hud->GetGameTimeText();
    else if (stage)
        v.clockText = Brindle::Util::ConvertToTimeMinSecFormat(stage->gameTime);
    v.stageText = stage ? "STAGE " + std::to_string(stage->index) : std::string();
    v.survivorText = hud->GetSurvivorText().empty() ? "-" : hud->GetSurvivorText();
    v.redLight = hud->IsRedLightOn();
    v.greenLight = hud->IsGreenLightOn();
    v.gaugeShown = hud->IsGaugeShown();
    v.gauge = hud->GetGreenLightGauge();
    v.sinceRedLight = redLightTime >= 0 ? static_cast<float>(now - redLightTime) : -1.0f;
    v.sinceStart = raceStartTime >= 0 ? static_cast<float>(now - raceStartTime) : -1.0f;
    v.buttonsShown = hud->AreButtonsShown();
    v.attackFill = hud->GetAttackCoolTimeFill();
    if (const Player* player = match->GetPlayer())
        v.attackCooldownLeft =
            std::max(0.0f, player->GetMaxAttackCooldown() - player->GetCurrentAttackCooldown());
    v.attackPressed = pressed == HudLayout::Button::Attack;
    v.skillLocked = hud->IsSkillLocked();
    v.skillPressed = pressed == HudLayout::Button::Skill;
    const sf::FloatingJoystick& stick = *hud->GetJoystick();
    v.joystickHeld = stick.held();
    v.joystickCenter = stick.center();
    v.joystickKnob = stick.handlePosition();
    switch (hud->GetResult()) {
        case UIGame::Result::GameOver:
            v.result = HudView::Result::GameOver;
            break;
        case UIGame::Result::GameClear:
            v.result = HudView::Result::GameClear;
            break;
        case UIGame::Result::None:
            break;
    }
    v.sinceResult = resultTime >= 0 ? static_cast<float>(now - resultTime) : 0.0f;
    return v;
}

void MatchView::Draw(sf::Canvas2D& canvas) {
    const glm::vec2 size = canvas.size();
    if (size.x > 0 && size.y > 0 && size != screenSize)
        SetScreenSize(size);
    DrawHud(canvas, Layout(), CurrentView());
}
