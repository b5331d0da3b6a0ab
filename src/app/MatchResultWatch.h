#pragma once
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Ingame;

/// Notes when a match announces its result (its clear or game-over event), for loops that stop
/// or save then. Lets go of the match's events when it goes.
class MatchResultWatch {
public:
    explicit MatchResultWatch(Ingame& match);
    ~MatchResultWatch();
    MatchResultWatch(const MatchResultWatch&) = delete;
    MatchResultWatch& operator=(const MatchResultWatch&) = delete;

    bool announced() const { return announced_; }

private:
    sf::Ref<Ingame> match_;
    sf::ListenerId clear_ = 0;
    sf::ListenerId over_ = 0;
    bool announced_ = false;
};
