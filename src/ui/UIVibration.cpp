/*
 * Turns the death and hit events of the match's player into vibrations of a set length and
 * strength. Start reaches the player through the UIGame on the same node, and Unlisten undoes the
 * subscriptions from OnDestroy or the destructor.
 */
#include "ui/UIVibration.h"

#include "app/GameManager.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Haptics.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

UIVibration::~UIVibration() {
    Unlisten();
}

void UIVibration::Start() {
    sf::Haptics::Of(engine());  // made now, not at the first blow
    const UIGame* hud = node()->GetComponent<UIGame>();
    Ingame* match = hud ? hud->ingame.get() : nullptr;
    Player* player = match ? match->GetPlayer() : nullptr;
    // The player must exist by now, as the lookup is not repeated later.
    if (!player)
        return;
    listening.player = player;
    const sf::Ref<UIVibration> self(this);
    listening.death = player->ondeath.AddListener([self](Actor*) {
        if (self)
            self->Buzz(self->burntSeconds, self->burntStrength);
    });
    listening.hit = player->onHit.AddListener([self] {
        if (self)
            self->Buzz(self->hitSeconds, self->hitStrength);
    });
}

void UIVibration::OnDestroy() {
    Unlisten();
}

void UIVibration::Unlisten() {
    if (Player* player = listening.player.get()) {
        player->ondeath.RemoveListener(listening.death);
        player->onHit.RemoveListener(listening.hit);
    }
    // Clearing the player makes a second Unlisten do nothing.
    listening.player = nullptr;
    listening.death = listening.hit = 0;
}

void UIVibration::Buzz(float seconds, float strength) {
    const GameManager* manager = GameManager::Instance();
    // The option is read at each blow, so a change during the match counts from the next one.
    if (manager && manager->GetOptions().vibration)
        sf::Haptics::Of(engine()).Vibrate(seconds, strength);
}
