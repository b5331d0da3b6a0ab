/*
 * Drives the match HUD from two sides: events of the Ingame it belongs to change labels, lights
 * and panels, while Update polls the button inputs, the attack cooldown and the end of the race.
 * Awake finds the match, subscribes to it and wires the buttons, storing an undo function for each
 * subscription in run_.unsubscribers, which OnDestroy runs. The clock is a routine started at the
 * race start and stopped by either ending; when it runs out first, it is what ends the match.
 */
#include "ui/UIGame.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "runners/Player.h"
#include "runners/skills/Skill.h"
#include "ui/ButtonSound.h"
#include "ui/ResultSummary.h"
#include "ui/UIPanelGameClear.h"
#include "ui/UIPanelGameOption.h"
#include "ui/UIPanelGameOver.h"
#include "ui/UISkill.h"

namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kWhite{1, 1, 1, 1};
/// The gap to the ghost: ahead, and behind.
constexpr glm::vec4 kAhead{0.45f, 1.0f, 0.55f, 1};
constexpr glm::vec4 kBehind{1.0f, 0.55f, 0.45f, 1};

void Show(const sf::Ref<sf::Node>& node, bool shown) {
    if (sf::Node* n = node.get())
        n->SetActive(shown);
}

template <class C>
void ShowWidget(const sf::Ref<C>& widget, bool shown) {
    if (C* w = widget.get())
        w->node()->SetActive(shown);
}

/// A float in its shortest form: 5.0 reads "5".
std::string ShortestText(float value) {
    // The characters are written without a terminating zero, so the string is built from the
    // returned end pointer.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void SetText(const sf::Ref<sf::ui::Text>& label, std::string text) {
    if (sf::ui::Text* l = label.get())
        l->text = std::move(text);
}

/// The gauge's scene object shown or hidden, its value set (the slider clamps it).
void SetGauge(const sf::Ref<sf::ui::Slider>& gauge, bool shown, float value) {
    if (sf::ui::Slider* g = gauge.get()) {
        g->node()->SetActive(shown);
        g->SetValue(value);
    }
}

/// Whether a button reacts to a press now: shown and interactable.
bool Pressable(const Brindle::UI::UIButtonBase* button) {
    // A button hidden through a parent counts as hidden too, and a null button is simply not
    // pressable.
    if (!button || !button->node()->activeInHierarchy())
        return false;
    const auto* widget = button->node()->GetComponent<sf::ui::Button>();
    return widget && widget->IsInteractable();
}

// Searches depth first, the node itself before its children. An inactive node rules out its whole
// branch. The predicate is handed down as it is, not forwarded, because it is called again for
// further nodes.
template <class F>
Ingame* FindMatch(const sf::Node& node, F&& accept) {
    if (!node.activeInHierarchy())
        return nullptr;
    if (Ingame* match = node.GetComponent<Ingame>(); match && accept(*match))
        return match;
    for (const auto& child : node.children())
        if (Ingame* match = FindMatch(*child, accept))
            return match;
    return nullptr;
}

/// The match of the HUD's scene that shows this HUD, or else the first match there.
Ingame* MatchOf(const UIGame& hud) {
    const sf::Scene* scene = hud.node()->scene();
    if (!scene)
        return nullptr;
    // Two passes over the roots: the first takes only a match whose uiGame is this HUD, the second
    // takes any. A match that names this HUD therefore wins even when another comes earlier in the
    // scene.
    for (bool named : {true, false})
        for (const auto& root : scene->roots())
            if (Ingame* match = FindMatch(
                    *root, [&](const Ingame& m) { return !named || m.uiGame.get() == &hud; }))
                return match;
    return nullptr;
}

}  // namespace

UIGame::~UIGame() = default;

// Needs ingame to be set, since the match is used without a test; Awake calls it only inside such
// a test. The undo function holds a reference, so it does nothing if the match is gone before the
// HUD.
template <class E, class F>
void UIGame::Listen(E Ingame::*event, F&& callback) {
    Ingame* match = ingame.get();
    const sf::ListenerId id = (match->*event).AddListener(std::forward<F>(callback));
    run_.unsubscribers.push_back([ref = ingame, event, id] {
        if (Ingame* m = ref.get())
            (m->*event).RemoveListener(id);
    });
}

void UIGame::Awake() {
    run_.elasedTime = 0.0f;
    // A match assigned beforehand is kept; the search is only for an empty reference.
    if (!ingame)
        ingame = MatchOf(*this);
    if (ingame) {
        // These callbacks hold a bare pointer to the HUD, so they must be removed in OnDestroy
        // before it goes away.
        Listen(&Ingame::onGameReady, [this] { OnGameReady(); });
        Listen(&Ingame::onGameStart, [this] { OnGameStart(); });
        Listen(&Ingame::onStartGreenLight, [this] {
            Show(redLight, false);
            Show(greenLight, true);
            SetGauge(greenLightGauge, true, 1.0f);
        });
        Listen(&Ingame::onChangedDangerGauge, [this](float value) {
            // The gauge shows what is left, the reverse of the danger: a danger of 0.3 leaves it
            // at 0.7.
            if (sf::ui::Slider* gauge = greenLightGauge.get())
                gauge->SetValue(1.0f - value);
        });
        Listen(&Ingame::onStartRedLight, [this] {
            Show(redLight, true);
            Show(greenLight, false);
            ShowWidget(greenLightGauge, false);
        });
        Listen(&Ingame::onChangedActors,
               [this](int count) { SetText(textSurvivor, std::to_string(count)); });
        Listen(&Ingame::onGameOver, [this] {
            StopClock();
            // The player may still be holding the stick when the match ends.
            if (sf::ui::Joystick* stick = joystick.get())
                stick->Release();
            if (UIPanelGameOver* panel = panelGameOver.get()) {
                // The result is given to the panel before it opens.
                panel->SetResult(ResultOf(*ingame, GameManager::Instance()));
                panel->Open();
            }
        });
        Listen(&Ingame::onGameClear, [this] {
            StopClock();
            if (sf::ui::Joystick* stick = joystick.get())
                stick->Release();
            if (UIPanelGameClear* panel = panelGameClear.get()) {
                const GameManager* manager = GameManager::Instance();
                panel->SetResult(ResultOf(*ingame, manager));
                // Without a game manager the panel still opens, with a null difficulty.
                panel->Open(manager ? manager->GetCurrentDifficultyData() : nullptr);
            }
        });
    }
    WireButtons();

    // The starting look, set whether or not a match was found: no lights, no gap, and no attack or
    // skill button until the race starts.
    SetText(textGameTime, "Ready");
    Show(ghostGap, false);
    Show(redLight, false);
    Show(greenLight, false);
    SetGauge(greenLightGauge, false, 1.0f);
    ShowWidget(btnAttack, false);
    ShowWidget(btnSkill, false);
}

void UIGame::WireButtons() {
    auto wire = [this](Brindle::UI::UIButtonBase* button, auto&& action) {
        if (!button)
            return;
        // Each listener's id goes to the same undo list as the match's events, so OnDestroy clears
        // both kinds together.
        const sf::ListenerId id = button->onClick.AddListener(action);
        run_.unsubscribers.push_back([ref = sf::Ref<Brindle::UI::UIButtonBase>(button), id] {
            if (Brindle::UI::UIButtonBase* b = ref.get())
                b->onClick.RemoveListener(id);
        });
    };
    // The attack and skill buttons play no sound: they are the race's own controls.
    wire(btnAttack.get(), [this](sf::Node*) {
        if (Player* player = GetPlayer())
            player->TryUseAttack();
    });
    wire(btnSkill.get(), [this](sf::Node*) {
        if (Player* player = GetPlayer())
            player->TryUseSkill();
        if (UISkill* skill = btnSkill.get())
            skill->Use();
    });
    // The match runs on behind the options.
    wire(btnOption.get(), [this](sf::Node*) {
        PlayButtonSound();
        if (UIPanelGameOption* panel = panelOption.get())
            panel->Open();
    });
}

void UIGame::OnGameReady() {
    SetText(textSurvivor, std::to_string(ingame->GetActorSpawnCount()));
    SetText(textGameTime, ShortestText(Ingame::WAITING_ROOM_TIME));
    Show(redLight, false);
    Show(greenLight, false);
    SetGauge(greenLightGauge, false, 1.0f);
    // Only a skill the player uses on demand opens the button.
    UISkill* skill = btnSkill.get();
    if (!skill)
        return;
    const Player* player = GetPlayer();
    // No player, no skill, or a skill of another action type all end in Lock.
    const Skill* current = player ? player->GetCurrentSkill() : nullptr;
    if (current && current->actionType() == Skill::ActionType::Active)
        skill->UnLock();
    else
        skill->Lock();
}

void UIGame::OnGameStart() {
    run_.elasedTime = 0.0f;
    // Undoes the red that the last seconds of the waiting room left on the label.
    if (sf::ui::Text* label = textGameTime.get())
        label->color = kWhite;
    run_.timeHandle = StartRoutine(UpdateGameTime());
    ShowWidget(btnAttack, true);
    ShowWidget(btnSkill, true);
}

sf::ui::Joystick* UIGame::GetJoystick() const {
    return joystick.get();
}

void UIGame::Start() {
    // Once the race has started the label belongs to onChangedActors, and the spawn count would
    // overwrite the number of survivors.
    if (const Ingame* match = ingame.get(); match && !match->IsRaceStarted())
        SetText(textSurvivor, std::to_string(match->GetActorSpawnCount()));
}

void UIGame::Pause() {
    UIPanelGameOption* panel = panelOption.get();
    // Options that are already open are left alone, so a second call does not pause again.
    if (!panel || panel->state == Brindle::UI::UIBase::State::Opened)
        return;
    // Lets go of the stick before the pause, so that no held direction is carried into it.
    if (sf::ui::Joystick* stick = joystick.get())
        stick->Release();
    panel->OpenPaused();
}

Player* UIGame::GetPlayer() const {
    Ingame* match = ingame.get();
    return match ? match->GetPlayer() : nullptr;
}

void UIGame::Update() {
    ReadButtonInputs();
    ShowGhostGap();
    // Once the race is over nobody needs telling to stand still.
    if (const Ingame* match = ingame.get(); match && !run_.lightsOff &&
                                            (match->IsState(Ingame::GameState::GameOver) ||
                                             match->IsState(Ingame::GameState::GameClear))) {
        run_.lightsOff = true;
        Show(redLight, false);
        Show(greenLight, false);
        ShowWidget(greenLightGauge, false);
    }
    const Player* player = GetPlayer();
    sf::ui::Image* overlay = imgAttackCoolTime.get();
    if (!player || !overlay)
        return;
    // A current cooldown of 2 against a maximum of 8 fills the overlay to 0.75, and a current
    // cooldown of 0 fills it completely.
    overlay->SetFillAmount(1.0f -
                           player->GetCurrentAttackCooldown() / player->GetMaxAttackCooldown());
}

void UIGame::ReadButtonInputs() {
    const sf::Input* input = engine().GetSystem<sf::Input>();
    if (!input)
        return;
    // The press goes through Click, so it runs the same listeners as a press on the button itself.
    // Pressable also guards the call against a null button, and keeps the keys idle while the
    // buttons are hidden before the race.
    if (input->GetButtonDown("Attack") && Pressable(btnAttack.get()))
        btnAttack->Click();
    if (input->GetButtonDown("Skill") && Pressable(btnSkill.get()))
        btnSkill->Click();
}

void UIGame::OnDestroy() {
    // Covers the match's events and the buttons alike. The list is emptied afterwards, so a second
    // call removes nothing twice.
    for (auto& unsubscribe : run_.unsubscribers)
        unsubscribe();
    run_.unsubscribers.clear();
}

void UIGame::UpdateWaitingRoomTime(int time) {
    sf::ui::Text* label = textGameTime.get();
    if (!label)
        return;
    // Zero returns before the colour is touched, so "GO!" keeps the red of the final numbers. For
    // 5 and 4 the colour stays as it was; from 3 down it is red.
    if (time == 0) {
        label->text = "GO!";
        return;
    }
    if (time <= 3)
        label->color = kRed;
    label->text = std::to_string(time);
}

void UIGame::SetGhostRaceTime(float seconds) {
    run_.ghostTime = seconds;
}

std::string UIGame::GapText(double seconds) {
    // In hundredths, so the sign shown is the sign of what is shown: never "-0.00".
    const long hundredths = std::lround(seconds * 100.0);
    char buffer[32];
    // The sign is written apart because whole-number division would lose it: -0.45 gives -45
    // hundredths, and -45 / 100 is 0. So -1.234 becomes -123 and reads "-1.23 s", while -0.004
    // rounds to 0 and reads "+0.00 s".
    std::snprintf(buffer, sizeof buffer, "%c%ld.%02ld s", hundredths < 0 ? '-' : '+',
                  std::labs(hundredths) / 100, std::labs(hundredths) % 100);
    return buffer;
}

void UIGame::ShowGhostGap() {
    const Ingame* match = ingame.get();
    // Shown at most once, only after a cleared race, and only with a ghost time of zero or more; a
    // negative one means there is nothing to compare with.
    if (run_.gapShown || run_.ghostTime < 0.0f || !match ||
        !match->IsState(Ingame::GameState::GameClear))
        return;
    run_.gapShown = true;
    // Below zero the player was faster than the ghost: 58.5 against 60 gives -1.5.
    const double gap = match->GetRaceTime() - static_cast<double>(run_.ghostTime);
    if (sf::ui::Text* label = textGhostGap.get()) {
        label->text = GapText(gap);
        // The colour is chosen from the same rounded hundredths as the text, so a gap that reads
        // "+0.00 s" is white.
        const long hundredths = std::lround(gap * 100.0);
        label->color = hundredths < 0 ? kAhead : hundredths > 0 ? kBehind : kWhite;
    }
    Show(ghostGap, true);
}

bool UIGame::IsClockRunning() const {
    return IsRoutineRunning(run_.timeHandle);
}

void UIGame::StopClock() {
    // The handle is empty when the match ends before its race has started.
    if (run_.timeHandle)
        StopRoutine(run_.timeHandle);
}

sf::Routine UIGame::UpdateGameTime() {
    const GameDifficultyData* stage = GameManager::Instance()->GetCurrentDifficultyData();
    while (true) {
        run_.elasedTime += engine().deltaTime();
        // Counts down from the stage's time: 60 with 12.5 elapsed leaves 47.5. The elapsed time is
        // a sum of frame times kept in run_, which OnGameStart sets back to zero.
        const float remaining = stage->gameTime - run_.elasedTime;
        if (remaining <= 0.0f) {
            // The last frame may overshoot, so the label is set to exactly zero rather than to a
            // negative remainder.
            SetText(textGameTime, Brindle::Util::ConvertToTimeMinSecFormat(0.0f));
            Ingame* match = ingame.get();
            // A race already cleared is not turned into a loss by the clock running out.
            if (match && !match->IsState(Ingame::GameState::GameClear))
                match->GameOver();
            co_return;
        }
        SetText(textGameTime, Brindle::Util::ConvertToTimeMinSecFormat(remaining));
        co_await sf::NextFrame{};
    }
}
