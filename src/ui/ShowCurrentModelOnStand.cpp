/*
 * Puts the current model on the stand once, at Start.
 */
#include "ui/ShowCurrentModelOnStand.h"

#include "app/GameManager.h"
#include "platform/core/Node.h"
#include "presentation/LobbyPlayer.h"

void ShowCurrentModelOnStand::Start() {
    // An assigned stand wins over one on this node; if neither exists, nothing is selected.
    LobbyPlayer* stand = lobbyPlayer ? lobbyPlayer.get() : node()->GetComponent<LobbyPlayer>();
    if (const GameManager* manager = GameManager::Instance(); stand && manager)
        stand->Select(manager->GetCurrentModel());
}
