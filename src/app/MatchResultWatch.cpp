/*
 * Raises a flag from two match listeners that capture this object, and removes both on destruction
 * if the match still exists.
 */
#include "app/MatchResultWatch.h"

#include "match/Ingame.h"

MatchResultWatch::MatchResultWatch(Ingame& match) : match_(&match) {
    clear_ = match.onGameClear.AddListener([this] { announced_ = true; });
    over_ = match.onGameOver.AddListener([this] { announced_ = true; });
}

MatchResultWatch::~MatchResultWatch() {
    if (Ingame* match = match_.get()) {
        match->onGameClear.RemoveListener(clear_);
        match->onGameOver.RemoveListener(over_);
    }
}
