/*
 * Runs a timed offer from Open to Close, with a routine counting down in between. The offer can
 * end by its countdown, by the watch button or by the component being disabled, and these all go
 * through Close. The advertisement's callback arrives separately and pays through the box opener.
 */
#include "ui/UIBonusReward.h"

#include "app/AudioClipNames.h"
#include "app/GameManager.h"
#include "framework/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"
#include "ui/ButtonSound.h"
#include "ui/UIBoxOpener.h"
#include "ui/UIPanelRewardBoxADS.h"

namespace {

void ShowNode(const sf::Ref<Brindle::UI::UIButtonBase>& button, bool shown) {
    if (button)
        button->node()->SetActive(shown);
}

}  // namespace

void UIBonusReward::Awake() {
    ShowNode(btnBonusReward, false);
    offer.isOpened = false;
    const sf::Ref<UIBonusReward> self(this);
    if (btnBonusReward)
        btnBonusReward->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (self && self->panelRewardBoxADS)
                self->panelRewardBoxADS->Open();
        };
    if (btnWatch)
        btnWatch->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (GameManager* manager = GameManager::Instance())
                manager->ShowRewardAD(AdsManager::AdsType::RewardedVideo, ADS_ID);
            if (self)
                self->Close();
        };
    // The watch button has already closed the offer by the time the video ends, so Reward does not
    // ask whether one is running.
    adsFinished.Listen(ADS_ID, [self] {
        if (self)
            self->Reward();
    });
}

void UIBonusReward::OnDisable() {
    if (offer.isOpened)
        Close();
}

void UIBonusReward::OnDestroy() {
    adsFinished.Stop();
}

void UIBonusReward::Reward() {
    if (!boxOpener)
        return;
    const sf::Ref<UIBonusReward> self(this);
    // The gold is added in the box's callback, not here, so replacing that callback before the box
    // has opened means no payment.
    boxOpener->Open([self] {
        if (GameManager* manager = GameManager::Instance())
            manager->AddGold(GameManager::ADS_LOBBY_BONUS_GOLD_VALUE);
        if (self)
            self->Close();
    });
}

void UIBonusReward::Open(float time) {
    offer.isOpened = true;
    ShowNode(btnBonusReward, true);
    if (GameManager* manager = GameManager::Instance())
        manager->PlaySound(AudioManager::SoundType::Effect, AudioClipNames::UI_BONUS_BOX_OPEN, 1);
    offer.targetTime = time;
    SetRemainingTime(time);
    offer.handle = StartRoutine(Countdown());
}

sf::Routine UIBonusReward::Countdown() {
    float elapsed = 0.0f;
    while (true) {
        elapsed += engine().deltaTime();
        // With a target of 90 and 30 seconds elapsed the label shows 60. A target of 0 closes the
        // offer on the first pass.
        if (elapsed >= offer.targetTime) {
            SetRemainingTime(0.0f);
            offer.handle = {};  // ending by itself: nothing to stop
            Close();
            co_return;
        }
        SetRemainingTime(offer.targetTime - elapsed);
        co_await sf::NextFrame{};
    }
}

void UIBonusReward::Close() {
    if (panelRewardBoxADS)
        panelRewardBoxADS->Close();
    ShowNode(btnBonusReward, false);
    // The handle is empty when no countdown runs or when the countdown itself is calling, so Close
    // can be called in either case.
    if (offer.handle)
        StopRoutine(offer.handle);
    offer.handle = {};
    offer.isOpened = false;
}

void UIBonusReward::SetRemainingTime(float seconds) {
    if (sf::ui::Text* label = textRemainingTime.get())
        label->text = Brindle::Util::ConvertToTimeMinSecFormat(seconds);
}
