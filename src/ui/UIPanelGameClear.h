#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/RewardedAdListener.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

class GameDifficultyData;
class UIBoxOpener;
namespace sf::ui {
class RectTransform;
class Text;
}  // namespace sf::ui

/// Shown by the HUD when the match is won. Opening it unlocks the next stage and posts the
/// number of the stage just won to the leaderboard. It shows the stage's reward (the match
/// has paid it already) and offers a "Clear_Reward" video that pays it once more: the button
/// goes at the press, and the first such video watched to its end opens the reward box, which
/// pays when it has opened; the label then shows the total, twice the reward. A video that is
/// not ready, skipped or failed pays nothing. A sliding panel (see SlidingPanel).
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

    void Awake() override;
    void OnDestroy() override;
    using UIBaseOf::Open;
    /// Shows the reward of the stage just won (shared, not owned).
    void Open(const GameDifficultyData* data) override;
    void Close() override;

    const GameDifficultyData* GetSelected() const { return selected; }
    int GetReward() const { return reward; }

private:
    void WatchAd();
    void Ads();

    const GameDifficultyData* selected = nullptr;
    int reward = 0;
    /// The video was asked for in this opening and has not paid yet: one payment per opening,
    /// however many finished videos carry this panel's id.
    bool adsPending = false;
    RewardedAdListener adsFinished;
};
