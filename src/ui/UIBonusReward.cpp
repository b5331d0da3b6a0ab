#include "ui/UIBonusReward.h"

#include "app/GameManager.h"
#include "platform/core/Node.h"

void UIBonusReward::Awake() {
    SimplePanel::Awake();
    const sf::Ref<UIBonusReward> self(this);
    Wire(btnTake, [self] {
        if (GameManager* manager = GameManager::Instance())
            manager->ShowRewardAD(AdsManager::AdsType::RewardedVideo, "Lobby_Bonus_Reward");
        if (UIBonusReward* box = self.get())
            box->Close();
    });
}

void UIBonusReward::Open(float timeLimit) {
    SimplePanel::Open();
    StopRoutine(timer);
    timer = StartRoutine(HideAfter(timeLimit));
}

void UIBonusReward::Close() {
    StopRoutine(timer);
    SimplePanel::Close();
}

bool UIBonusReward::IsOpened() const {
    return state == State::Opened && node()->activeInHierarchy();
}

sf::Routine UIBonusReward::HideAfter(float seconds) {
    co_await sf::WaitForSeconds(seconds);
    Close();
}
