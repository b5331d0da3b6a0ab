#pragma once
#include <vector>

#include "app/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace Brindle::UI {
class UIBase;
}
class UIBonusReward;

/// Shows the screen of the application state and closes the others, and decides whether the
/// bonus box is offered when the player comes back to the lobby.
class UIManager : public sf::Component {
public:
    SF_COMPONENT(UIManager)

    /// A screen and the application state it belongs to.
    struct UIGroup {
        GameManager::GameState gameState = GameManager::GameState::Title;
        sf::Ref<Brindle::UI::UIBase> uiBase;
    };

    /// In the order screens are opened and closed.
    std::vector<UIGroup> uiGroups;
    sf::Ref<UIBonusReward> bonusReward;

    UIManager() = default;

    /// Listens to the application object's state changes.
    void Awake() override;
    void OnDestroy() override;

    /// For each group in order: opens its screen if it belongs to `state`, else closes it.
    void Open(GameManager::GameState state);
    /// Seeds the shared random generator with the millisecond part of the time in UTC, draws a
    /// number from 0 to 100 and offers the bonus box with that draw (OfferBonusReward).
    void TryOpenADSBonusReward();
    /// Opens the bonus box for ADS_BONUS_TIME_LIMIT seconds when `draw` is at most
    /// ADS_BONUS_CHANCE and it is not open already.
    void OfferBonusReward(float draw);
    /// Whether the bonus box is on offer now.
    bool IsBonusRewardOffered() const;

private:
    struct Listening {
        sf::Ref<GameManager> listened;
        sf::ListenerId listener = 0;
    };
    sf::FreshOnCopy<Listening> listening;
};
