/*
 * Keeps one stage number, selected, and draws the panel from it. Opening sets it to the highest
 * unlocked stage, and the arrows move it by one and redraw through Select, which reads the stage's
 * data from the game manager. Starting hands the same number back to the manager.
 */
#include "ui/UIPanelStageInfo.h"

#include <algorithm>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"

namespace {

// A button the content left empty is skipped.
void Show(const sf::Ref<Brindle::UI::UIButtonBase>& button, bool shown) {
    if (Brindle::UI::UIButtonBase* b = button.get())
        b->node()->SetActive(shown);
}

}  // namespace

void UIPanelStageInfo::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    gameManager = GameManager::Instance();
    const sf::Ref<UIPanelStageInfo> self(this);
    // One handler shape serves all four buttons, with the method to run passed in. The panel is
    // looked up at the click rather than held as a bare pointer, so if it is gone only the sound
    // plays.
    const auto wire = [self](const sf::Ref<Brindle::UI::UIButtonBase>& button,
                             void (UIPanelStageInfo::*action)()) {
        if (Brindle::UI::UIButtonBase* b = button.get())
            b->onClick += [self, action](sf::Node*) {
                PlayButtonSound();
                if (UIPanelStageInfo* panel = self.get())
                    (panel->*action)();
            };
    };
    wire(btnPanelExit, &UIPanelStageInfo::Close);
    wire(btnGameStart, &UIPanelStageInfo::StartGame);
    wire(btnLeft, &UIPanelStageInfo::Prev);
    wire(btnRight, &UIPanelStageInfo::Next);
}

int UIPanelStageInfo::StageCount() const {
    const GameManager* manager = gameManager.get();
    return manager ? manager->GetGameDifficultyDataCount() : 0;
}

int UIPanelStageInfo::HighestUnlocked() const {
    const GameManager* manager = gameManager.get();
    return manager ? manager->GetCurrentMaxDifficultyDataIndex() : 0;
}

void UIPanelStageInfo::Open() {
    UIBase::Open();
    selected = HighestUnlocked();
    Select(selected);
    SlidingPanel::SlideIn(*node(), panelRect.get());
    UpdateButtons();
    BackKey::Presses(*this, btnPanelExit.get());
}

void UIPanelStageInfo::Close() {
    UIBase::Close();
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}

void UIPanelStageInfo::Select(int difficulty) {
    const GameManager* manager = gameManager.get();
    const GameDifficultyData* data = manager ? manager->GetGameDifficultyData(difficulty) : nullptr;
    // A number without data leaves the labels and the buttons as they were.
    if (!data)
        return;
    // The highest unlocked stage is itself playable: with 3 unlocked, stage 3 gives 3 < 3 and is
    // open, while stage 4 gives 3 < 4 and is locked.
    const bool locked = HighestUnlocked() < data->index;
    if (sf::ui::Text* label = textStageIndex.get()) {
        label->color = locked ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) : glm::vec4(1.0f);
        label->text = std::to_string(data->index);
    }
    Show(btnGameStart, !locked);
    if (sf::ui::Text* label = textStageTitle.get())
        label->text = data->displayName;
    if (sf::ui::Text* label = textReward.get())
        label->text = Brindle::Util::ConvertToCommaText(data->reward);
    UpdateButtons();
}

void UIPanelStageInfo::UpdateButtons() {
    // The arrows end with the list of stages, not with the unlocked ones. Of 5 stages, stage 1
    // shows only the right arrow, stage 5 only the left and stage 3 both.
    Show(btnLeft, selected > 1);
    Show(btnRight, selected < StageCount());
}

void UIPanelStageInfo::Prev() {
    selected = std::max(selected - 1, 1);
    Select(selected);
}

void UIPanelStageInfo::Next() {
    selected = std::min(selected + 1, StageCount());
    Select(selected);
}

void UIPanelStageInfo::StartGame() {
    GameManager* manager = gameManager.get();
    // The lock is tested here too, so starting does not rely on the button being hidden.
    if (!manager || HighestUnlocked() < selected)
        return;
    // The choice is stored before the match starts, so that the manager already holds it when
    // StartGame runs.
    manager->SetCurrentDifficultyIndex(selected);
    manager->StartGame();
    Close();
}
