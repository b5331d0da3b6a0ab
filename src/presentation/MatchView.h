#pragma once
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class Ingame;

/// Shows a match in a window: points the camera at the start grid while the runners drop in.
/// The match sets the chase view on the player itself, and it stays on through the result: the
/// rig's views for a lost and a won match are not selected (under the goal's arch they showed a
/// slab of it and cut the dragon off, and the result panel covers the runner anyway). Lives in
/// the course scene, beside the match. (The HUD is the course's own screen, UIGame.)
class MatchView : public sf::Component {
public:
    SF_COMPONENT(MatchView)

    /// The match shown; the first one in the loaded scenes when unset.
    sf::Ref<Ingame> ingame;

    MatchView() = default;

    void Start() override;
    void Update() override;

private:
    void Bind();

    struct Shown {
        bool bound = false;
    };
    sf::FreshOnCopy<Shown> shown;
};
