#include "ui/UIPanelGameClear.h"

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "platform/core/Node.h"
#include "platform/core/Saturating.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/UIBoxOpener.h"

void UIPanelGameClear::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    const sf::Ref<UIPanelGameClear> self(this);
    if (btnExit)
        btnExit->onClick += [](sf::Node*) {
            PlayButtonSound();
            if (GameManager* manager = GameManager::Instance())
                manager->DestroyGame();
        };
    if (btnAdsReward)
        btnAdsReward->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (UIPanelGameClear* panel = self.get())
                panel->WatchAd();
        };
    adsFinished.Listen(ADS_ID, [self] {
        if (UIPanelGameClear* panel = self.get())
            panel->Ads();
    });
}

void UIPanelGameClear::OnDestroy() {
    adsFinished.Stop();
}

void UIPanelGameClear::Open(const GameDifficultyData* data) {
    UIBaseOf::Open(data);
    if (btnAdsReward)
        btnAdsReward->node()->SetActive(true);
    adsPending = false;
    selected = data;
    reward = data ? data->reward : 0;
    if (sf::ui::Text* label = textReward.get())
        label->text = Brindle::Util::ConvertToCommaText(reward);
    if (GameManager* manager = GameManager::Instance(); manager && data) {
        manager->SetCurrentMaxDifficultyDataIndex(sf::SaturatingAdd(data->index, 1));
        manager->AddScoreToLeaderboard(data->index, [](bool) {});
    }
    SlidingPanel::SlideIn(*node(), panelRect.get());
}

void UIPanelGameClear::Close() {
    UIBase::Close();
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}

void UIPanelGameClear::WatchAd() {
    adsPending = true;
    if (GameManager* manager = GameManager::Instance())
        manager->ShowRewardAD(AdsManager::AdsType::RewardedVideo, ADS_ID);
    if (btnAdsReward)
        btnAdsReward->node()->SetActive(false);
}

void UIPanelGameClear::Ads() {
    if (!adsPending || !selected || !boxOpener)
        return;
    adsPending = false;
    const sf::Ref<UIPanelGameClear> self(this);
    boxOpener->Open([self] {
        UIPanelGameClear* panel = self.get();
        if (!panel || !panel->selected)
            return;
        if (GameManager* manager = GameManager::Instance())
            manager->AddGold(panel->selected->reward);
        if (sf::ui::Text* label = panel->textReward.get())
            label->text = Brindle::Util::ConvertToCommaText(
                sf::SaturatingAdd(panel->reward, panel->reward));
    });
}
