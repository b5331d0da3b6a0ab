/*
 * Records a won stage when the panel opens and then handles the offer to double its reward.
 * SetResult has to come before Open, which reads the race time from it, unlocks the next stage,
 * records the time and decides which labels and buttons to show. For the offer, WatchAd marks a
 * request as pending, the ad listener calls Ads when the video is finished, and Ads uses up the
 * mark before opening the box whose callback pays the gold.
 */
#include "ui/UIPanelGameClear.h"

#include "app/GameManager.h"
#include "framework/Util.h"
#include "match/GameDifficultyData.h"
#include "platform/core/Node.h"
#include "platform/core/Saturating.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BackKey.h"
#include "ui/ButtonSound.h"
#include "ui/SlidingPanel.h"
#include "ui/UIBoxOpener.h"

namespace {
void Write(const sf::Ref<sf::ui::Text>& label, std::string text) {
    if (sf::ui::Text* l = label.get())
        l->text = std::move(text);
}
void Show(sf::Node* node, bool shown) {
    if (node)
        node->SetActive(shown);
}
}  // namespace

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
    // The same stage, or the next one, down the road a start takes.
    const auto restart = [self](int offset) {
        // The stage is looked up at the press, since no stage is selected yet when Awake wires the
        // buttons. With stage 4 won, offset 0 restarts 4 and offset 1 starts 5; the saturating add
        // keeps the highest int from wrapping round.
        return [self, offset](sf::Node*) {
            PlayButtonSound();
            GameManager* manager = GameManager::Instance();
            if (manager && self && self->selected)
                manager->RestartGame(sf::SaturatingAdd(self->selected->index, offset));
        };
    };
    if (btnRetry)
        btnRetry->onClick += restart(0);
    if (btnNext)
        btnNext->onClick += restart(1);
    // Both callbacks depend on adsPending: Ads tests it itself, and the second one tests it here,
    // so an unfinished video writes no note unless this opening asked for one.
    adsFinished.Listen(
        ADS_ID,
        [self] {
            if (UIPanelGameClear* panel = self.get())
                panel->Ads();
        },
        [self] {
            if (UIPanelGameClear* panel = self.get(); panel && panel->adsPending)
                panel->SetNote(NOTE_MISSED);
        });
}

void UIPanelGameClear::OnDestroy() {
    adsFinished.Stop();
}

// Stores the result without touching the labels; they are written in Open, so a call made after
// that does not show until the next opening.
void UIPanelGameClear::SetResult(const ResultSummary& shown) {
    shown_.result = shown;
}

void UIPanelGameClear::Open(const GameDifficultyData* data) {
    UIBaseOf::Open(data);
    // Undoes what an earlier opening may have left behind: WatchAd hides the button, shows the
    // note and sets adsPending.
    if (btnAdsReward)
        btnAdsReward->node()->SetActive(true);
    Show(adsNote.get(), false);
    adsPending = false;
    selected = data;
    reward = data ? data->reward : 0;
    if (sf::ui::Text* label = textReward.get())
        label->text = Brindle::Util::ConvertToCommaText(reward);
    GameManager* manager = GameManager::Instance();
    shown_.isNewBest = false;
    if (manager && data) {
        // Must run before hasNext is worked out below, which compares the next stage with this
        // maximum. Winning stage 3 passes 4 here, so stage 4 can then be offered.
        manager->SetCurrentMaxDifficultyDataIndex(sf::SaturatingAdd(data->index, 1));
        manager->AddScoreToLeaderboard(data->index, [](bool) {});
        shown_.isNewBest =
            manager->RecordClearTime(data->index, static_cast<float>(shown_.result.raceTime));
    }
    Write(textTime, ResultText::Time(shown_.result.raceTime));
    Write(textBest, ResultText::Best(shown_.result.bestTime));
    // The best time in the result was set before this clear was recorded, so on a new best its
    // label gives way to the newBest node.
    Show(textBest ? textBest->node() : nullptr, !shown_.isNewBest);
    Show(newBest.get(), shown_.isNewBest);
    // On to the next stage, when there is one: the clear has just unlocked it.
    const int next = data ? sf::SaturatingAdd(data->index, 1) : 0;
    // The first comparison fails when the saturating add could not go higher, the lookup when no
    // stage has that index. Without a manager or data the button stays hidden too.
    const bool hasNext = manager && data && next > data->index &&
                         manager->GetGameDifficultyData(next) &&
                         next <= manager->GetCurrentMaxDifficultyDataIndex();
    Show(btnNext ? btnNext->node() : nullptr, hasNext);
    SlidingPanel::SlideIn(*node(), panelRect.get());
    // The back key presses btnExit, so it leaves for the lobby instead of merely closing the
    // panel.
    BackKey::Presses(*this, btnExit.get());
}

void UIPanelGameClear::Close() {
    UIBase::Close();
    BackKey::Forget(*this);
    SlidingPanel::SlideOut(*node(), panelRect.get(), originPosition);
}

void UIPanelGameClear::SetNote(const char* text) {
    if (sf::ui::Text* note = textAdsNote.get())
        note->text = text;
    Show(adsNote.get(), true);
}

void UIPanelGameClear::WatchAd() {
    GameManager* manager = GameManager::Instance();
    // Asked before the video is requested, because the request itself may change the answer; the
    // note below reports the state at the press.
    const bool ready = manager && manager->GetAdsManager().IsReady();
    // Set ahead of the request, so a callback that arrives during the call already finds the offer
    // pending.
    adsPending = true;
    if (manager)
        manager->ShowRewardAD(AdsManager::AdsType::RewardedVideo, ADS_ID);
    if (btnAdsReward)
        btnAdsReward->node()->SetActive(false);
    SetNote(ready ? NOTE_WATCHING : NOTE_NOT_READY);
}

void UIPanelGameClear::Ads() {
    if (!adsPending || !selected || !boxOpener)
        return;
    // Cleared before the box opens, so a second finished video is turned away by the test above
    // and cannot pay again.
    adsPending = false;
    const sf::Ref<UIPanelGameClear> self(this);
    // Runs once the box has opened, so panel and stage are checked again. A reward of 500 adds
    // another 500 gold here, and the label shows the total of 1000.
    boxOpener->Open([self] {
        UIPanelGameClear* panel = self.get();
        if (!panel || !panel->selected)
            return;
        if (GameManager* manager = GameManager::Instance())
            manager->AddGold(panel->selected->reward);
        if (sf::ui::Text* label = panel->textReward.get())
            label->text =
                Brindle::Util::ConvertToCommaText(sf::SaturatingAdd(panel->reward, panel->reward));
        panel->SetNote(NOTE_DOUBLED);
    });
}
