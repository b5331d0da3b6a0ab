/*
 * Switches screens by application state and offers the bonus box by chance. Awake subscribes to
 * the state change, and each change runs Open over the groups; the bonus offer is a separate path,
 * started by its own call.
 */
#include "ui/UIManager.h"

#include "platform/core/Engine.h"
#include "ui/UIBonusReward.h"
#include "ui/framework/UIBase.h"

void UIManager::Awake() {
    GameManager* manager = GameManager::Instance();
    if (!manager)
        return;
    listening.listened = manager;
    listening.listener =
        manager->onChangedState.AddListener([this](GameManager::GameState state) { Open(state); });
}

void UIManager::OnDestroy() {
    // The listener captures a bare `this`, so it has to be removed before this object goes.
    if (GameManager* manager = listening.listened.get())
        manager->onChangedState.RemoveListener(listening.listener);
}

void UIManager::Open(GameManager::GameState state) {
    for (const UIGroup& group : uiGroups) {
        Brindle::UI::UIBase* screen = group.uiBase.get();
        if (!screen)
            continue;
        // The last group naming a screen decides: a screen listed under two states is closed again
        // by a later entry that does not match.
        if (group.gameState == state)
            screen->Open();
        else
            screen->Close();
    }
}

void UIManager::TryOpenADSBonusReward() {
    sf::Random& random = engine().random();
    random.Seed(static_cast<uint64_t>(engine().clock().UtcNowMs() % 1000));
    OfferBonusReward(random.Range(0.0f, 100.0f));
}

void UIManager::OfferBonusReward(float draw) {
    UIBonusReward* bonus = bonusReward.get();
    if (draw <= GameManager::ADS_BONUS_CHANCE && bonus && !bonus->IsOpened())
        bonus->Open(GameManager::ADS_BONUS_TIME_LIMIT);
}

bool UIManager::IsBonusRewardOffered() const {
    const UIBonusReward* bonus = bonusReward.get();
    return bonus && bonus->IsOpened();
}
