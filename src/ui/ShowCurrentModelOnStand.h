#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LobbyPlayer;

/// Shows the profile's current model on the lobby's stand before the first frame.
///
/// A stand-in until the lobby's model browser is built, which selects the current model on its
/// creation and then follows the player's browsing; remove it from the main scene then.
class ShowCurrentModelOnStand : public sf::Component {
public:
    SF_COMPONENT(ShowCurrentModelOnStand)

    /// The stand; the one on this node when left empty.
    sf::Ref<LobbyPlayer> lobbyPlayer;

    void Start() override;
};
