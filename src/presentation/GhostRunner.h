#pragma once
#include <memory>

#include "app/replay/GhostTrack.h"
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class Ingame;
class Model;
struct Replay;
namespace sf {
class Animator;
class Node;
class Scene;
}  // namespace sf

/// A recorded run of the player's, raced again beside the player: a see-through copy of the
/// look of the model it was recorded with, moved along the recorded track by the time since
/// the match's start signal. It is drawn only: it has no body and no collider and is nobody's
/// runner, so runners pass through it, the dragon and the AI never see it, and the match's
/// state does not change with it. It plays no sound and draws nothing from the shared random
/// generator. It shows from the countdown on; at the end of its track it dances.
class GhostRunner : public sf::Component {
public:
    SF_COMPONENT(GhostRunner)

    /// How much of the model's colour shows (the rest lets the course through).
    static constexpr float kOpacity = 0.5f;

    /// A ghost of `run` (a clear of the match's stage) wearing `model`, a template, made in
    /// the match's course scene; it goes with it. Tells the match's HUD the time to beat.
    static GhostRunner* Create(Ingame& match, const Model& model,
                               std::shared_ptr<const Replay> run);

    GhostRunner() = default;

    void Update() override;

    const GhostTrack& track() const { return track_; }
    sf::Node* look() const { return run_.look.get(); }

private:
    /// The family of clips shown; the animator changes only when it changes.
    enum class Motion { None, Idle, Run, Dance };
    void Show(Motion motion);

    GhostTrack track_;
    float modelSpeed_ = 3.5f;  ///< the model's run speed, at which its run clip plays as made
    /// The race as it runs; a copy starts before it.
    struct Run {
        sf::Ref<Ingame> match;
        sf::Ref<sf::Node> look;  ///< the drawn copy, hidden until the countdown
        sf::Ref<sf::Animator> animator;
        Motion motion = Motion::None;
        bool started = false;  ///< the start signal has been seen
        double startTime = 0;  ///< game time of the start signal
        bool placed = false;   ///< placed on the track before (so it has a speed)
    };
    sf::FreshOnCopy<Run> run_;
};
