/*
 * Ends the match through the engine's GameManager, or quits the engine without one.
 */
#include "ui/MatchExit.h"

#include "app/GameManager.h"
#include "platform/core/Engine.h"

void LeaveMatch(sf::Engine& engine) {
    if (GameManager* manager = engine.FindComponent<GameManager>())
        manager->DestroyGame();
    else
        engine.Quit();
}
