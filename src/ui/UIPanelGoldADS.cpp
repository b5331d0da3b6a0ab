#include "ui/UIPanelGoldADS.h"

#include "app/GameManager.h"

void UIPanelGoldADS::Awake() {
    SimplePanel::Awake();
    const sf::Ref<UIPanelGoldADS> self(this);
    Wire(btnWatch, [self] {
        if (GameManager* manager = GameManager::Instance())
            manager->ShowRewardAD(AdsManager::AdsType::RewardedVideo, "Lobby-Gold");
        if (UIPanelGoldADS* panel = self.get())
            panel->Close();
    });
}
