#include "ui/MatchExit.h"

#include "platform/core/Engine.h"

void LeaveMatch(sf::Engine& engine) {
    engine.Quit();
}
