#pragma once
#include <glm/vec2.hpp>

#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "ui/ResultSummary.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

namespace sf::ui {
class RectTransform;
class Text;
}  // namespace sf::ui

/// Shown by the HUD when the match is lost: says why (burnt, or out of time), how far the
/// runner got, the race time and the stage's best, and leads back to the lobby or into the same
/// stage again. No reward, no video. A sliding panel (see SlidingPanel).
class UIPanelGameOver : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UIPanelGameOver)

    /// Back to the lobby, without a sound.
    sf::Ref<Brindle::UI::UIButtonBase> btnExit;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};
    // Optional: the result's texts and the way straight into the same stage again.
    sf::Ref<sf::ui::Text> textCause;
    sf::Ref<sf::ui::Text> textTip;
    sf::Ref<sf::ui::Text> textDistance;
    sf::Ref<sf::ui::Text> textTime;
    sf::Ref<sf::ui::Text> textBest;
    /// Sound, then the same stage again (GameManager::RestartGame).
    sf::Ref<Brindle::UI::UIButtonBase> btnRetry;

    void Awake() override;
    /// The match's result, written into the panel's texts; the HUD sets it before opening.
    void SetResult(const ResultSummary& result);
    const ResultSummary& GetResult() const { return result; }
    void Open() override;
    void Close() override;

private:
    /// A copy starts without a result.
    sf::FreshOnCopy<ResultSummary> result;
};
