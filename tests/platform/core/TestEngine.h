/*
 * Builds engine settings with a fixed frame step, so timed tests repeat exactly.
 */
#pragma once
#include "platform/core/Engine.h"

namespace sftest {

inline sf::EngineSettings Deterministic(float frame = 1.0f / 60.0f) {
    sf::EngineSettings s;
    s.deterministic = true;
    s.deterministicDeltaTime = frame;
    return s;
}

}  // namespace sftest
