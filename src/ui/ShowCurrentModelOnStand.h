#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LobbyPlayer;

/// Shows the profile's current model on the lobby's stand before the first frame, so that the
/// title shows it: the lobby's model browser, which then follows the player's browsing, wakes
/// only when the lobby first opens.
class ShowCurrentModelOnStand : public sf::Component {
public:
    SF_COMPONENT(ShowCurrentModelOnStand)

    /// The stand; the one on this node when left empty.
    sf::Ref<LobbyPlayer> lobbyPlayer;

    void Start() override;
};
