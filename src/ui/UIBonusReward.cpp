/*
 * Treats the offer as one open or closed state. Open shows the gift button and starts a per-frame
 * countdown; running out of time, pressing watch, receiving the reward and being disabled all end
 * in Close. The watch button only requests the video. Payment comes later, through the listener
 * registered in Awake: it opens the reward box, and that box's callback adds the gold, so paying
 * depends neither on isOpened nor on the countdown.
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

// Only the scene references are copied. The handle, the ad listener and the open state keep their
// defaults, so a copy never stops the original's countdown.
UIBonusReward::UIBonusReward(const UIBonusReward& other)
    : sf::Component(other),
      btnBonusReward(other.btnBonusReward),
      btnWatch(other.btnWatch),
      textRemainingTime(other.textRemainingTime),
      panelRewardBoxADS(other.panelRewardBoxADS),
      boxOpener(other.boxOpener) {}

void UIBonusReward::Awake() {
    ShowNode(btnBonusReward, false);
    isOpened = false;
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
    adsFinished.Listen(ADS_ID, [self] {
        if (self)
            self->Reward();
    });
}

void UIBonusReward::OnDisable() {
    if (isOpened)
        Close();
}

void UIBonusReward::OnDestroy() {
    adsFinished.Stop();
}

void UIBonusReward::Reward() {
    if (!boxOpener)
        return;
    const sf::Ref<UIBonusReward> self(this);
    boxOpener->Open([self] {
        // The gold needs only the manager; self matters just for the Close below.
        if (GameManager* manager = GameManager::Instance())
            manager->AddGold(GameManager::ADS_LOBBY_BONUS_GOLD_VALUE);
        if (self)
            self->Close();
    });
}

void UIBonusReward::Open(float time) {
    isOpened = true;
    ShowNode(btnBonusReward, true);
    if (GameManager* manager = GameManager::Instance())
        manager->PlaySound(AudioManager::SoundType::Effect, AudioClipNames::UI_BONUS_BOX_OPEN, 1);
    // Countdown compares against targetTime on each pass, so it is set before the routine starts.
    targetTime = time;
    SetRemainingTime(time);
    handle = StartRoutine(Countdown());
}

sf::Routine UIBonusReward::Countdown() {
    float elapsed = 0.0f;
    while (true) {
        // Time is added before the first wait: an offer of 10 s with frames of 0.5 s first shows
        // 9.5 and ends on the 20th pass.
        elapsed += engine().deltaTime();
        if (elapsed >= targetTime) {
            SetRemainingTime(0.0f);
            handle = {};  // ending by itself: nothing to stop
            Close();
            co_return;
        }
        SetRemainingTime(targetTime - elapsed);
        co_await sf::NextFrame{};
    }
}

// May run with no offer open, as it does after a reward, because the watch button has already
// closed the offer. An empty handle then skips the stop.
void UIBonusReward::Close() {
    if (panelRewardBoxADS)
        panelRewardBoxADS->Close();
    ShowNode(btnBonusReward, false);
    if (handle)
        StopRoutine(handle);
    handle = {};
    isOpened = false;
}

void UIBonusReward::SetRemainingTime(float seconds) {
    if (sf::ui::Text* label = textRemainingTime.get())
        label->text = Brindle::Util::ConvertToTimeMinSecFormat(seconds);
}
