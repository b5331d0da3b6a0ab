/*
 * Turns finished lobby videos into gold. The watch button just requests the video; payment comes
 * separately, when the listener set up in Awake reports that video's id and Reward opens the box,
 * whose callback adds the gold. Listening lasts until OnDestroy, so a closed panel still gets its
 * reward.
 */
#include "ui/UIPanelGoldADS.h"

#include "app/GameManager.h"
#include "platform/ui/RectTransform.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/UIBoxOpener.h"

void UIPanelGoldADS::Awake() {
    SlidingPanel::Record(*node(), panelRect, originPosition);
    const sf::Ref<UIPanelGoldADS> self(this);
    if (btnPanelExit)
        btnPanelExit->onClick += [self](sf::Node*) {
            PlayButtonSound();
            if (self)
                self->Close();
        };
    if (btnWatch)
        btnWatch->onClick += [](sf::Node*) {
            PlayButtonSound();
            if (GameManager* manager = GameManager::Instance())
                manager->ShowRewardAD(AdsManager::AdsType::RewardedVideo, ADS_ID);
        };
    adsFinished.Listen(ADS_ID, [self] {
        if (self)
            self->Reward();
    });
}

void UIPanelGoldADS::OnDestroy() {
    adsFinished.Stop();
}

// Without a box it returns before reopening the panel, and nothing is paid. No pending flag is
// kept, so each finished video asks for its own box.
void UIPanelGoldADS::Reward() {
    if (!boxOpener)
        return;
    // Closed while the video played (touches reach the lobby under a video): the box runs in
    // the panel, so the panel comes back for the box to pay.
    if (!node()->activeSelf())
        Open();
    // Captures nothing from the panel: the amount is a constant and the manager is looked up when
    // the box has opened.
    boxOpener->Open([] {
        if (GameManager* manager = GameManager::Instance())
            manager->AddGold(GameManager::ADS_LOBBYGOLD_GOLD_VALUE);
    });
}

void UIPanelGoldADS::Open() {
    UIBase::Open();
    SlidingPanel::SlideIn(*node(), panelRect.get());
    BackKey::Presses(*this, btnPanelExit.get());
}

void UIPanelGoldADS::Close() {
    UIBase::Close();
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}
