#pragma once
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"

namespace sftest {

/// A deterministic engine (1/60 s frames) with the input system and a script source.
class InputFixture : public ::testing::Test {
protected:
    static sf::EngineSettings Settings() {
        sf::EngineSettings s;
        s.deterministic = true;
        return s;
    }

    /// Events injected now arrive with the next frame's poll.
    void SendKey(sf::Key key, bool down) { input.Inject(sf::KeyEvent{key, down}); }
    void SendPointer(sf::PointerPhase phase, float x, float y, int id = 0) {
        input.Inject(sf::PointerEvent{phase, id, {x, y}});
    }
    void Frame() { engine.Frame(); }

    sf::Engine engine{Settings()};
    sf::Input& input = engine.AddSystem<sf::Input>();
};

}  // namespace sftest
