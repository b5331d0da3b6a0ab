#pragma once
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class Ingame;

/// Shows a match in a window: points the camera at the start grid while the runners drop in,
/// at the fallen runner after a loss and at the dancing runner after a win. Lives in the course
/// scene, beside the match. (The HUD is the course's own screen, UIGame.)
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
    void FollowMatch();

    struct Shown {
        bool bound = false;
        int shownResult = 0;  ///< 0 none, 1 lost, 2 won: the camera mode already set
    };
    sf::FreshOnCopy<Shown> shown;
};
