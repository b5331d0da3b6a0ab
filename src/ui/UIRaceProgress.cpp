/*
 * Turns every runner's course progress into a height on the bar and counts the player's place from
 * the same numbers. Start takes the match from the UIGame on its own node and prepares a pool of
 * rival dots. LateUpdate then shows or hides the bar with the race and moves the dots; without a
 * match it does nothing.
 */
#include "ui/UIRaceProgress.h"

#include "match/ActorManager.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

void UIRaceProgress::Start() {
    if (const UIGame* hud = node()->GetComponent<UIGame>())
        state_.match = hud->ingame.get();
    if (sf::Node* n = bar.get())
        n->SetActive(false);
    if (sf::ui::RectTransform* dot = rivalDot.get())
        dot->node()->SetActive(false);
    // Every rival's dot now, before the race: a race never asks for memory.
    if (const Ingame* match = state_.match.get())
        MakeRivalDots(match->GetActorSpawnCount() - 1);
}

std::string UIRaceProgress::PlaceText(int place) {
    // The last two digits decide first, because 11 to 13 take "th" whatever their last digit: 112
    // leaves 12 and stays "112th", while 122 leaves 22 and becomes "122nd".
    const int lastTwo = place % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (place % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return std::to_string(place) + suffix;
}

void UIRaceProgress::MakeRivalDots(int count) {
    const sf::ui::RectTransform* model = rivalDot.get();
    if (!model || !model->node()->parent())
        return;
    // Adds only the dots still missing. The size is cast to int because count can be -1 when no
    // actors spawn; compared as unsigned, that would be a huge number and the loop would go on
    // cloning.
    while (static_cast<int>(state_.rivals.size()) < count) {
        sf::Node* copy = engine().Clone(*model->node(), model->node()->parent());
        state_.rivals.emplace_back(copy->GetComponent<sf::ui::RectTransform>());
    }
}

void UIRaceProgress::Place(sf::ui::RectTransform& dot, float progress) {
    // y grows downwards: the goal is the track's top.
    dot.anchorMin = dot.anchorMax = {0.5f, 1.0f - progress};
    dot.anchoredPosition = {0.0f, 0.0f};
}

void UIRaceProgress::LateUpdate() {
    const Ingame* match = state_.match.get();
    if (!match)
        return;
    const bool racing = match->IsRaceStarted() && !match->IsState(Ingame::GameState::GameOver) &&
                        !match->IsState(Ingame::GameState::GameClear);
    if (racing != state_.shown) {
        state_.shown = racing;
        if (sf::Node* n = bar.get())
            n->SetActive(racing);
    }
    const ActorManager* roster = match->GetActorManager();
    const Actor* player = match->GetPlayer();
    if (!racing || !roster || !player)
        return;
    const std::vector<Actor*>& actors = roster->GetActors();
    const float own = match->GetCourseProgress(player->GetPosition());
    int place = 1;
    size_t used = 0;
    for (const Actor* actor : actors) {
        if (actor == player)
            continue;
        const float progress = match->GetCourseProgress(actor->GetPosition());
        // A tie does not cost the player a place, but a rival at the goal is ahead of a player who
        // is not. With the player at 0.5 and unfinished rivals at 0.7, 0.5 and 0.3, the place is
        // 2.
        if (progress > own || (actor->IsGoal() && !player->IsGoal()))
            ++place;
        // A rival beyond the pool gets no dot but has already counted for the place.
        if (used < state_.rivals.size())
            if (sf::ui::RectTransform* dot = state_.rivals[used++].get()) {
                dot->node()->SetActive(true);
                Place(*dot, progress);
            }
    }
    // Dots left over when the roster has fewer rivals than the pool are hidden.
    for (size_t i = used; i < state_.rivals.size(); ++i)
        if (sf::ui::RectTransform* dot = state_.rivals[i].get())
            dot->node()->SetActive(false);
    if (sf::ui::RectTransform* dot = playerDot.get())
        Place(*dot, own);
    // The label's text is built only when the place changes, not every frame.
    if (place != state_.place) {
        state_.place = place;
        if (sf::ui::Text* label = textPlace.get())
            label->text = PlaceText(place);
    }
}
