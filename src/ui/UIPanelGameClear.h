#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

class GameDifficultyData;
namespace sf::ui {
class RectTransform;
class Text;
}  // namespace sf::ui

/// Shown by the HUD when the match is won: the stage's reward (already paid by the match) and
/// the way out of the match. Opening it unlocks the next stage and posts the stage's number to
/// the leaderboard. A sliding panel (see SlidingPanel).
class UIPanelGameClear : public Brindle::UI::UIBaseOf<const GameDifficultyData*> {
public:
    SF_COMPONENT(UIPanelGameClear)

    sf::Ref<sf::ui::Text> textReward;
    /// Sound, then leaves the match.
    sf::Ref<Brindle::UI::UIButtonBase> btnExit;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    using UIBaseOf::Open;
    /// Shows the reward of the stage just won (shared, not owned).
    void Open(const GameDifficultyData* data) override;
    void Close() override;

    const GameDifficultyData* GetSelected() const { return selected; }
    int GetReward() const { return reward; }

private:
    const GameDifficultyData* selected = nullptr;
    int reward = 0;
};
