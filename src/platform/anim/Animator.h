#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"

namespace sf {

class AnimationSystem;

/// One clip playing on a layer.
struct PlayingClip {
    const AnimationClip* clip = nullptr;
    float weight = 1.0f;  ///< blend weight; the clips of a layer add up to 1
    float time = 0.0f;    ///< seconds into the clip
};

/// The clips playing on a layer, without allocating: the current state's clip first, then,
/// during a follow-on fade, the clip that ended.
class PlayingClips {
public:
    const PlayingClip* begin() const { return items_; }
    const PlayingClip* end() const { return items_ + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const PlayingClip& operator[](size_t i) const { return items_[i]; }

private:
    friend class Animator;
    PlayingClip items_[2];
    size_t count_ = 0;
};

/// Plays the states of an AnimatorController on one or more layers and advances them in the
/// engine's animation step (scaled frame time).
///
/// Keyframe events are raised on every AnimationEventReceiver component of this node when
/// playback passes them: an event on the moment a clip starts (frame 0, or the start time given
/// to Play) is raised by Play itself and when a loop or a follow-on state begins; later events
/// are raised when the clip time moves past them, several per step and once per loop if the
/// step is long. Speed 0 holds the pose and raises nothing. A non-looping clip holds its last
/// pose at its end, or enters the state's follow-on state with the rest of the step; the clip
/// that ended stays among the current clips until the next step (and through the state's
/// fade), so end-of-frame listeners of its last events still see it playing.
///
/// Root motion (layer 0, when applyRootMotion is set) moves the node by the clip's curve, in the
/// node's facing frame, through a RootMotionReceiver component on the node or, if there is
/// none, by moving the node itself.
class Animator final : public Component {
public:
    SF_COMPONENT(Animator)

    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    /// Playback speed multiplier; 0 holds the pose. Negative values count as 0.
    float speed = 1.0f;
    /// Whether layer 0's root motion moves the node.
    bool applyRootMotion = false;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    /// Replaces the controller; every layer is reset and the default state is entered on the
    /// next step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    int layerCount() const { return static_cast<int>(playback_.layers.size()); }

    /// Starts the named state on the layer at `normalizedTime` (0..1 of the clip; for a looping
    /// clip the whole part counts loops), even if it is already playing. Events on that start
    /// moment are raised at once when the animator is active. Returns false (with a warning)
    /// when the layer or state does not exist.
    bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    const AnimatorState* GetCurrentState(int layer = 0) const;
    const AnimationClip* GetCurrentClip(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const;
    /// Progress of the current state: loops completed plus the fraction of the current loop
    /// (a non-looping clip stays at 1 once it has ended). 0 when nothing plays.
    float GetNormalizedTime(int layer = 0) const;
    /// Seconds into the current loop of the current clip.
    float GetTime(int layer = 0) const;
    PlayingClips GetCurrentClips(int layer = 0) const;

    /// Advances every layer by `deltaTime` seconds of scaled frame time. Called by the
    /// AnimationSystem; tests and tools may call it directly.
    void Advance(float deltaTime);

    void OnCopied() override;  // the copy starts at the controller's default states
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Layer {
        int state = -1;      ///< index into the controller's states, -1 = none
        float time = 0;      ///< seconds into the current loop
        int loops = 0;       ///< loops completed
        int fadeState = -1;  ///< state whose clip ended and is blending out, -1 = none
        float fadeTime = 0;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };
    enum class Outcome { Continue, Interrupted, Destroyed };

    void ResetLayers();
    Outcome AdvanceLayer(size_t layer, float deltaTime, glm::vec3* rootMotion);
    Outcome RaiseBetween(const AnimationClip& clip, float from, float to);
    Outcome RaiseAt(const AnimationClip& clip, float t);
    Outcome Notify(const std::string& id);
    void MoveRoot(const glm::vec3& localDelta);
    const Layer* GetLayer(int layer) const;

    std::shared_ptr<const AnimatorController> controller_;
    /// What plays; a copy starts over.
    struct Playback {
        std::vector<Layer> layers;
        uint32_t serial = 0;  ///< bumps on every state change, so a step notices re-entrant plays
        bool defaultPending = true;
        AnimationSystem* system = nullptr;  ///< set while registered
        uint32_t systemIndex = 0;
    };
    FreshOnCopy<Playback> playback_;
};

}  // namespace sf
