#pragma once
#include <cstddef>
#include <memory>

#include "app/MatchResultWatch.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayControls.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class Ingame;
namespace sf {
class Engine;
class Input;
}  // namespace sf

/// Records a run as it is played, from its first frame to the frame in which its first match
/// announces its result: the pointer events as the input system applies them, the other
/// controls right after its poll, and each frame's time once the frame is over. Make it before
/// the run's first frame; it allocates nothing per frame within the room reserved.
class ReplayRecorder {
public:
    /// `header` gives the stage, seed and model; `reserveFrames` frames (and as many pointer
    /// events) are made room for.
    ReplayRecorder(sf::Engine& engine, const Replay& header, size_t reserveFrames);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// After each frame of the run's loop: keeps the frame with its time.
    void EndFrame();
    /// The first match has announced its result and the frame that did is kept; later frames
    /// are not.
    bool done() const { return stopped_; }
    size_t frameCount() const { return replay_.frames.size(); }
    /// The recording so far, with the content files read, the outcome and the state hash now.
    Replay Finish() const;

private:
    sf::Engine& engine_;
    sf::Input& input_;
    sf::Ref<Ingame> match_;  ///< the run's first match, once it is there
    ReplayControls controls_;
    std::unique_ptr<MatchResultWatch> result_;
    Replay replay_;
    ReplayFrame pending_;
    uint16_t pendingPointers_ = 0;
    sf::ListenerId pollListener_ = 0;
    sf::ListenerId pointerListener_ = 0;
    bool stopped_ = false;
};
