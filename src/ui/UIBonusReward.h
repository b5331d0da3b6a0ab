#pragma once
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/RewardedAdListener.h"
#include "ui/framework/UIButtonBase.h"

class UIBoxOpener;
class UIPanelRewardBoxADS;
namespace sf::ui {
class Text;
}

/// The lobby's bonus offer: a gift button with a countdown, shown for the length of an offer
/// (GameManager::ADS_BONUS_TIME_LIMIT after a match, when UIManager::TryOpenADSBonusReward
/// draws it). The gift opens the offer panel; its watch button requests the
/// "Lobby_Bonus_Reward" video and uses the offer up, whatever the video's outcome. A video
/// watched to its end opens the reward box, which pays GameManager::ADS_LOBBY_BONUS_GOLD_VALUE
/// when it has opened.
class UIBonusReward : public sf::Component {
public:
    SF_COMPONENT(UIBonusReward)

    static constexpr const char* ADS_ID = "Lobby_Bonus_Reward";

    /// The gift on the lobby; hidden unless an offer runs. Sound, then the offer panel.
    sf::Ref<Brindle::UI::UIButtonBase> btnBonusReward;
    /// Sound, then the video, then the offer ends.
    sf::Ref<Brindle::UI::UIButtonBase> btnWatch;
    /// The offer's countdown, minutes and seconds.
    sf::Ref<sf::ui::Text> textRemainingTime;
    sf::Ref<UIPanelRewardBoxADS> panelRewardBoxADS;
    sf::Ref<UIBoxOpener> boxOpener;

    UIBonusReward() = default;

    void Awake() override;
    /// Leaving the lobby (its screen hidden for a match) ends a running offer: its countdown
    /// cannot run while hidden, and an offer left standing would never end.
    void OnDisable() override;
    void OnDestroy() override;

    /// Starts an offer of `time` seconds.
    void Open(float time);
    /// Ends the offer (its panel too).
    void Close();
    bool IsOpened() const { return offer.isOpened; }

    float GetTargetTime() const { return offer.targetTime; }

private:
    sf::Routine Countdown();
    void Reward();
    void SetRemainingTime(float seconds);

    RewardedAdListener adsFinished;
    struct Offer {
        bool isOpened = false;
        sf::RoutineHandle handle;
        /// Length of the running offer, seconds.
        float targetTime = 0.0f;
    };
    sf::FreshOnCopy<Offer> offer;
};
