#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

class GameManager;
namespace sf::ui {
class RectTransform;
class Text;
}  // namespace sf::ui

/// The lobby's stage choice (the panel controller's "stage"). It opens on the highest unlocked
/// stage; the arrows browse every stage, locked ones too, which show a red number and no start
/// button. Start stores the stage shown as the current one and starts the match. A sliding
/// panel (see SlidingPanel); every button plays the press sound first.
class UIPanelStageInfo : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UIPanelStageInfo)

    /// The stage's number, white when unlocked and red when locked.
    sf::Ref<sf::ui::Text> textStageIndex;
    sf::Ref<sf::ui::Text> textStageTitle;
    sf::Ref<sf::ui::Text> textReward;
    sf::Ref<Brindle::UI::UIButtonBase> btnLeft;
    sf::Ref<Brindle::UI::UIButtonBase> btnRight;
    sf::Ref<Brindle::UI::UIButtonBase> btnPanelExit;
    sf::Ref<Brindle::UI::UIButtonBase> btnGameStart;
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    void Awake() override;
    void Open() override;
    void Close() override;

    /// The stage number shown, from 1.
    int GetSelected() const { return selected; }

private:
    void Select(int difficulty);
    void UpdateButtons();
    void Prev();
    void Next();
    void StartGame();
    int StageCount() const;
    int HighestUnlocked() const;

    sf::Ref<GameManager> gameManager;
    int selected = 1;
};
