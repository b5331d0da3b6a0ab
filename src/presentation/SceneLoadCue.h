#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace Brindle {
class SceneController;
}

/// Raises `onLoaded` when the scene named `sceneName` has been loaded and `onUnloaded` when it
/// has gone (as the scene controller reports them), so scene data can bind what follows a
/// scene change: the main scene switches the post-processing look this way.
class SceneLoadCue : public sf::Component {
public:
    SF_COMPONENT(SceneLoadCue)

    std::string sceneName;
    sf::Event<> onLoaded;
    sf::Event<> onUnloaded;

    SceneLoadCue() = default;

    void Awake() override;
    void OnDestroy() override;

private:
    struct Listening {
        sf::Ref<Brindle::SceneController> controller;
        sf::ListenerId loadedListener = 0;
        sf::ListenerId unloadedListener = 0;
    };
    sf::FreshOnCopy<Listening> listening;
};
