#pragma once
#include <glm/vec2.hpp>

#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "ui/ResultSummary.h"
#include "ui/RewardedAdListener.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

class GameDifficultyData;
class UIBoxOpener;
namespace sf::ui {
class RectTransform;
class Text;
}  // namespace sf::ui

/// Shown by the HUD when the match is won. Opening it unlocks the next stage, posts the number
/// of the stage just won to the leaderboard and keeps the race time when it is the stage's best.
/// It shows the race time, the best (or that this was a new best) and the stage's reward (the
/// match has paid it already), and offers a "Clear_Reward" video that pays it once more: the
/// button goes at the press, a note in its place says how the offer went, and the first such
/// video watched to its end opens the reward box, which pays when it has opened; the label then
/// shows the total, twice the reward. A video that is not ready, skipped or failed pays nothing.
/// It leads back to the lobby, into the same stage again, or on to the next stage. A sliding
/// panel (see SlidingPanel).
class UIPanelGameClear : public Brindle::UI::UIBaseOf<const GameDifficultyData*> {
public:
    SF_COMPONENT(UIPanelGameClear)

    static constexpr const char* ADS_ID = "Clear_Reward";

    sf::Ref<sf::ui::Text> textReward;
    /// Sound, then back to the lobby.
    sf::Ref<Brindle::UI::UIButtonBase> btnExit;
    /// Sound, then the video; hidden at the press.
    sf::Ref<Brindle::UI::UIButtonBase> btnAdsReward;
    sf::Ref<UIBoxOpener> boxOpener;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};
    // Optional: the race's times, the note that stands where the video's button was, and the
    // ways on.
    sf::Ref<sf::ui::Text> textTime;
    sf::Ref<sf::ui::Text> textBest;
    /// Shown instead of the best when this clear was the stage's best.
    sf::Ref<sf::Node> newBest;
    /// Shown where the video's button was once it has been pressed; its text says how the
    /// offer went.
    sf::Ref<sf::Node> adsNote;
    sf::Ref<sf::ui::Text> textAdsNote;
    /// Sound, then the same stage again (GameManager::RestartGame).
    sf::Ref<Brindle::UI::UIButtonBase> btnRetry;
    /// Sound, then the next stage; hidden after the last stage.
    sf::Ref<Brindle::UI::UIButtonBase> btnNext;

    void Awake() override;
    void OnDestroy() override;
    /// The match's result; the HUD sets it before opening.
    void SetResult(const ResultSummary& result);
    const ResultSummary& GetResult() const { return shown_.result; }
    using UIBaseOf::Open;
    /// Shows the reward of the stage just won (shared, not owned).
    void Open(const GameDifficultyData* data) override;
    void Close() override;

    const GameDifficultyData* GetSelected() const { return selected; }
    int GetReward() const { return reward; }
    /// Whether this opening's clear was the stage's best time so far.
    bool IsNewBest() const { return shown_.isNewBest; }

    /// The note's texts, by how the offer went.
    static constexpr const char* NOTE_WATCHING = "WATCH TO THE END FOR x2";
    static constexpr const char* NOTE_NOT_READY = "NO VIDEO RIGHT NOW";
    static constexpr const char* NOTE_MISSED = "VIDEO NOT FINISHED";
    static constexpr const char* NOTE_DOUBLED = "REWARD DOUBLED!";

private:
    void WatchAd();
    void Ads();
    void SetNote(const char* text);

    const GameDifficultyData* selected = nullptr;
    int reward = 0;
    /// The result shown; a copy starts without one.
    struct Shown {
        ResultSummary result;
        bool isNewBest = false;
    };
    sf::FreshOnCopy<Shown> shown_;
    /// The video was asked for in this opening and has not paid yet: one payment per opening,
    /// however many finished videos carry this panel's id.
    bool adsPending = false;
    RewardedAdListener adsFinished;
};
