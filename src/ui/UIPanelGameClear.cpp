#include "ui/UIPanelGameClear.h"

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSound.h"
#include "ui/MatchExit.h"
#include "ui/SlidingPanel.h"

void UIPanelGameClear::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    if (btnExit)
        btnExit->onClick += [this](sf::Node*) {
            PlayButtonSound();
            LeaveMatch(engine());
        };
}

void UIPanelGameClear::Open(const GameDifficultyData* data) {
    UIBaseOf::Open(data);
    selected = data;
    reward = data ? data->reward : 0;
    if (sf::ui::Text* label = textReward.get())
        label->text = Brindle::Util::ConvertToCommaText(reward);
    // The next stage opens and the stage just won is posted to the leaderboard.
    if (GameManager* manager = engine().FindComponent<GameManager>(); manager && data) {
        manager->SetCurrentMaxDifficultyDataIndex(data->index + 1);
        manager->AddScoreToLeaderboard(data->index, [](bool) {});
    }
    SlidingPanel::SlideIn(*node(), panelRect.get());
}

void UIPanelGameClear::Close() {
    UIBase::Close();
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
