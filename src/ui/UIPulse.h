#pragma once
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"

/// Makes a widget beat while it is shown, to draw the eye: it pops up when it appears, then
/// swells and shrinks about its pivot (the node's scale).
class UIPulse : public sf::Component {
public:
    SF_COMPONENT(UIPulse)

    /// Seconds of one beat.
    float period = 0.6f;
    /// How much larger the widget grows at the top of a beat (0.1: 10 %).
    float amount = 0.08f;
    /// Extra size right after it appears, shrinking away over `popTime` seconds.
    float pop = 0.35f;
    float popTime = 0.25f;

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct State {
        double shownAt = 0.0;
    };
    sf::FreshOnCopy<State> state_;
};
