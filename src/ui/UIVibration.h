#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class Player;

/// Buzzes the device when the player's runner is burnt or hit, while the player's vibration
/// option is on (sf::Haptics: a phone's motor, a pad's rumble; nothing where there is none).
/// Put it beside the HUD's UIGame, whose match it follows.
class UIVibration : public sf::Component {
public:
    SF_COMPONENT(UIVibration)

    float burntSeconds = 0.45f;
    float burntStrength = 1.0f;
    float hitSeconds = 0.12f;
    float hitStrength = 0.6f;

    ~UIVibration() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Buzz(float seconds, float strength);
    void Unlisten();

    struct Listening {
        sf::Ref<Player> player;
        sf::ListenerId death = 0;
        sf::ListenerId hit = 0;
    };
    sf::FreshOnCopy<Listening> listening;
};
