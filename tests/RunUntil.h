#pragma once
#include "platform/core/Engine.h"

namespace sftest {

/// Steps frames until `done()` holds; false once `limit` seconds of game time have passed.
template <class F>
bool RunUntil(sf::Engine& engine, F&& done, float limit) {
    const double end = engine.time() + limit;
    while (!done()) {
        if (engine.time() > end)
            return false;
        engine.Frame();
    }
    return true;
}

}  // namespace sftest
