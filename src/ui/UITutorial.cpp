/*
 * Runs a controls card and, where overRace is set, a series of prompts that follow the match's
 * events. Start finds the match and subscribes; start and light events go through OnCue, which
 * shows the step with that cue and count, and Update or the next light takes it down again. The
 * state of the run sits in run_, where `shown` is the index of the step on screen or -1. OnCue
 * only notes that the last step was reached; storing the tutorial as done is left to Finish, Skip
 * and OnDestroy.
 */
#include "ui/UITutorial.h"

#include <algorithm>

#include "app/GameManager.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "runners/Player.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/UIGame.h"
#include "ui/framework/UIBackStack.h"
#include "ui/framework/UIButtonBase.h"

namespace {
void Show(const sf::Ref<sf::Node>& node, bool shown) {
    if (sf::Node* n = node.get())
        n->SetActive(shown);
}
}  // namespace

UITutorial::~UITutorial() {
    // Does nothing when OnDestroy already ran, since Unlisten leaves the listener list empty.
    Unlisten();
}

void UITutorial::Awake() {
    // The click handlers hold this Ref and test it, so a click that outlives the component only
    // plays the sound.
    const sf::Ref<UITutorial> self(this);
    if (Brindle::UI::UIButtonBase* done = btnDone.get())
        done->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->CloseCard();
        };
    if (Brindle::UI::UIButtonBase* skip = btnSkip.get())
        skip->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->Skip();
        };
    // The card, the prompt and its hints wake once now, hidden at once: showing them in the
    // match then asks for no memory.
    Show(card, true);
    Show(keyControls, true);
    Show(prompt, true);
    for (const Step& step : steps)
        Show(step.marker, true);
    Show(card, false);
    HidePrompt();
    Brindle::UI::UIBackStack::Of(engine());  // made now, not when the card opens
    // The labels take every step's text without asking for memory in the race.
    size_t longest = 0, longestDetail = 0;
    for (const Step& step : steps) {
        // The three texts take turns in one label, so the longest counts: lengths of 20, 34 and 28
        // reserve 34.
        longest = std::max({longest, step.touch.size(), step.keys.size(), step.pad.size()});
        longestDetail = std::max(longestDetail, step.detail.size());
    }
    if (sf::ui::Text* label = textPrompt.get())
        label->text.reserve(longest);
    if (sf::ui::Text* label = textDetail.get())
        label->text.reserve(longestDetail);
}

Ingame* UITutorial::Match() const {
    return run_.match.get();
}

void UITutorial::Start() {
    // Without overRace the match stays empty and nothing is subscribed, so Update does no more
    // than its part for the card.
    if (!overRace)
        return;
    // The match of the HUD this tutorial is part of.
    for (sf::Node* n = node(); n && !run_.match; n = n->parent())
        if (const UIGame* hud = n->GetComponent<UIGame>())
            run_.match = hud->ingame.get();
    Ingame* match = Match();
    if (!match)
        return;
    const GameManager* manager = GameManager::Instance();
    // Decided once per match. The listeners below are added even when this is false, because a
    // light or the match's end may still have to hide the idle prompt.
    run_.playing = overRace && manager && manager->IsTutorialDue();
    const sf::Ref<UITutorial> self(this);
    const auto listen = [&](sf::Event<>& event, auto call) {
        // The ids are kept in the order of the listen calls below; Unlisten pairs them with the
        // events by index, so both orders must stay the same.
        run_.listeners.push_back(event.AddListener([self, call] {
            if (UITutorial* t = self.get())
                call(*t);
        }));
    };
    // The card comes with the runners' drop and goes at the start signal; the match ending
    // ends the tutorial.
    listen(match->onGameReady, [](UITutorial& t) {
        if (t.run_.playing)
            t.OpenCard();
    });
    listen(match->onGameStart, [](UITutorial& t) {
        if (t.run_.playing)
            t.CloseCard();
        // The start signal always counts as 1, so a Start step with another count is never shown.
        t.OnCue(Cue::Start, 1);
    });
    // The counter goes up before the call, so the first green light arrives as 1. Lights are
    // counted even when no steps are being played.
    listen(match->onStartGreenLight,
           [](UITutorial& t) { t.OnCue(Cue::GreenLight, ++t.run_.greens); });
    listen(match->onStartRedLight, [](UITutorial& t) { t.OnCue(Cue::RedLight, ++t.run_.reds); });
    listen(match->onGameOver, [](UITutorial& t) { t.Finish(); });
    listen(match->onGameClear, [](UITutorial& t) { t.Finish(); });
}

void UITutorial::Unlisten() {
    Ingame* match = Match();
    // Six is the number of listen calls in Start. An event added there must also be added to this
    // array and to both sixes, or no listener is removed at all.
    if (match && run_.listeners.size() == 6) {
        sf::Event<>* events[] = {&match->onGameReady,       &match->onGameStart,
                                 &match->onStartGreenLight, &match->onStartRedLight,
                                 &match->onGameOver,        &match->onGameClear};
        for (size_t i = 0; i < 6; ++i)
            events[i]->RemoveListener(run_.listeners[i]);
    }
    run_.listeners.clear();
}

void UITutorial::OnDestroy() {
    Unlisten();
    // Finish and Skip clear `playing`, so this covers a match left after the last step was shown
    // but before the match ended.
    if (run_.playing && run_.seenAll)
        if (GameManager* manager = GameManager::Instance())
            manager->SetTutorialDone();
}

void UITutorial::OpenCard() {
    ShowControlsOfDevice();
    if (Brindle::UI::UIButtonBase* skip = btnSkip.get())
        skip->node()->SetActive(run_.playing);
    Show(card, true);
    // Paired with Forget in CloseCard, which every way of closing the card goes through.
    BackKey::Presses(*this, btnDone.get());
}

void UITutorial::CloseCard() {
    Show(card, false);
    BackKey::Forget(*this);
}

bool UITutorial::IsCardOpen() const {
    const sf::Node* c = card.get();
    // A card that is active itself but under an inactive parent counts as closed.
    return c && c->activeInHierarchy();
}

void UITutorial::Skip() {
    CloseCard();
    HidePrompt();
    // Stops further steps in OnCue; the idle prompt in Update goes on working for the rest of the
    // match.
    run_.playing = false;
    if (GameManager* manager = GameManager::Instance())
        manager->SetTutorialDone();
}

void UITutorial::Finish() {
    // Comes before the test of `playing`, as the idle prompt can be up in a match without the
    // tutorial.
    HidePrompt();
    run_.idlePrompt = false;
    if (!run_.playing)
        return;
    run_.playing = false;
    if (GameManager* manager = GameManager::Instance())
        manager->SetTutorialDone();
}

// A step needs an exact match of cue and count: one set to GreenLight 2 stays away at the first
// green and shows at the second. Of two steps with the same pair, the earlier in the list is
// shown.
void UITutorial::OnCue(Cue cue, int count) {
    // A step whose end is the next light goes when any light comes.
    if (run_.shown >= 0 && steps[run_.shown].until == Until::NextPhase && cue != Cue::Start)
        HidePrompt();
    // The hiding above must come before this return, because it also ends an idle prompt.
    if (!run_.playing)
        return;
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i].cue == cue && steps[i].count == count) {
            ShowStep(static_cast<int>(i));
            // The last step shown, the tutorial has been seen; it is stored once the match is
            // over or left (a store's write in the race would ask for memory).
            run_.seenAll = run_.seenAll || i + 1 == steps.size();
            return;
        }
}

const std::string& UITutorial::TextOf(const Step& step) const {
    // The touch text is the fallback whenever the keys' text is empty, even if the step has a pad
    // text.
    if (!run_.keys || step.keys.empty())
        return step.touch;
    const sf::Input* input = engine().GetSystem<sf::Input>();
    if (input && input->lastDevice() == sf::InputDevice::Gamepad && !step.pad.empty())
        return step.pad;
    return step.keys;
}

void UITutorial::ShowStep(int index) {
    // Clears the previous step's marker too. It resets `shown` to -1, so the new index is set
    // after it.
    HidePrompt();
    // TextOf reads run_.keys, so the device is looked up before the text is chosen.
    ShowControlsOfDevice();
    const Step& step = steps[static_cast<size_t>(index)];
    run_.shown = index;
    run_.shownAt = engine().time();
    if (sf::ui::Text* label = textPrompt.get())
        label->text = TextOf(step);
    if (sf::ui::Text* label = textDetail.get()) {
        label->text = step.detail;
        label->node()->SetActive(!step.detail.empty());
    }
    Show(prompt, true);
    Show(step.marker, true);
}

void UITutorial::HidePrompt() {
    Show(prompt, false);
    for (const Step& step : steps)
        Show(step.marker, false);
    run_.shown = -1;
}

void UITutorial::ShowControlsOfDevice() {
    const sf::Input* input = engine().GetSystem<sf::Input>();
    // Without an input system the touch controls are shown.
    run_.keys = input && input->lastDevice() != sf::InputDevice::Pointer;
    Show(touchControls, !run_.keys);
    Show(keyControls, run_.keys);
}

bool UITutorial::PlayerMoves() const {
    const Ingame* match = Match();
    const Player* player = match ? match->GetPlayer() : nullptr;
    return player && player->IsMoving();
}

void UITutorial::Update() {
    if (IsCardOpen()) {
        // A key pressed while the card shows turns it to the keys, a touch back.
        const sf::Input* input = engine().GetSystem<sf::Input>();
        // Compared first, so the nodes are switched only when the kind of device changes and not
        // each frame.
        if (input && (input->lastDevice() != sf::InputDevice::Pointer) != run_.keys)
            ShowControlsOfDevice();
    }
    Ingame* match = Match();
    if (!match)
        return;
    const double now = engine().time();
    if (run_.shown >= 0) {
        const Step& step = steps[static_cast<size_t>(run_.shown)];
        const bool timeUp = now - run_.shownAt >= step.seconds;
        // Keeps a Moved prompt up for at least 0.6 s: a player already running when it appears
        // still gets to see it, and one who never runs loses it after step.seconds. A NextPhase
        // step ignores both times and waits for OnCue.
        const bool moved = PlayerMoves() && now - run_.shownAt >= 0.6;
        if ((step.until != Until::NextPhase && timeUp) || (step.until == Until::Moved && moved)) {
            HidePrompt();
            run_.idlePrompt = false;
        }
        // No standing still is counted while a prompt is up.
        return;
    }
    // Standing still while the song plays (standing still at a red light is right): the way
    // to run, again.
    if (idleSeconds <= 0.0f || steps.empty() || PlayerMoves() || !match->IsRaceStarted()) {
        run_.stillGreen = 0.0f;
        return;
    }
    // A red light pauses the count without clearing it: with idleSeconds at 4, 2.5 s still in one
    // song and 1.5 s in the next bring the prompt back. Moving at any time starts it over.
    if (!match->IsState(Ingame::GameState::StartGreenLight))
        return;
    run_.stillGreen += engine().deltaTime();
    if (run_.stillGreen >= idleSeconds) {
        run_.stillGreen = 0.0f;
        run_.idlePrompt = true;
        ShowStep(0);
    }
}
