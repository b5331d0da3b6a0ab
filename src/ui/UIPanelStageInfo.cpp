#include "ui/UIPanelStageInfo.h"

#include <algorithm>

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "platform/ui/Text.h"

void UIPanelStageInfo::Awake() {
    SimplePanel::Awake();
    const sf::Ref<UIPanelStageInfo> self(this);
    Wire(btnPrev, [self] {
        if (UIPanelStageInfo* panel = self.get())
            panel->Show(panel->selected - 1);
    });
    Wire(btnNext, [self] {
        if (UIPanelStageInfo* panel = self.get())
            panel->Show(panel->selected + 1);
    });
    Wire(btnPlay, [self] {
        if (UIPanelStageInfo* panel = self.get())
            panel->Play();
    });
}

void UIPanelStageInfo::Open() {
    SimplePanel::Open();
    if (const GameManager* manager = GameManager::Instance())
        selected = manager->GetCurrentMaxDifficultyDataIndex();
    Show(selected);
}

void UIPanelStageInfo::Show(int stage) {
    const GameManager* manager = GameManager::Instance();
    if (!manager)
        return;
    const int last = std::max(1, std::min(manager->GetCurrentMaxDifficultyDataIndex(),
                                          manager->GetGameDifficultyDataCount()));
    selected = std::clamp(stage, 1, last);
    const GameDifficultyData* data = manager->GetGameDifficultyData(selected);
    if (sf::ui::Text* label = textStage.get())
        label->text = "STAGE " + std::to_string(selected);
    if (sf::ui::Text* label = textName.get())
        label->text = data ? data->displayName : std::string();
    if (sf::ui::Text* label = textReward.get())
        label->text = data ? "Reward " + Brindle::Util::ConvertToCommaText(data->reward) : "";
}

void UIPanelStageInfo::Play() {
    GameManager* manager = GameManager::Instance();
    if (!manager || !manager->GetGameDifficultyData(selected))
        return;
    manager->SetCurrentDifficultyIndex(selected);
    Close();
    manager->StartGame();
}
