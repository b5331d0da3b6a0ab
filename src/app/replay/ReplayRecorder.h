#pragma once
#include <cstddef>
#include <memory>

#include "app/MatchResultWatch.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayControls.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class GameManager;
class Ingame;
namespace sf {
class Engine;
class Input;
}  // namespace sf

/// Records the matches of a run, each from the moment its course comes in
/// (GameManager::onEnteringMatch) to the frame in which it announces its result, or to the
/// frame its course is gone: what the match started from (stage, seed, model, the clock), the
/// pointer events as the input system applies them, the other controls right after its poll,
/// each frame's time once the frame is over, and the way the player's runner went from the
/// start signal to the end of the race. What the run did before the match is not kept: the
/// match starts alike whatever it was. The next match that comes in starts a new recording.
///
/// Room for a match's frames is made when its course comes in, so recording allocates nothing
/// during the race.
class ReplayRecorder {
public:
    /// `framesPerSecond`: the most frames a second the run steps; room is made for the stage
    /// time and a minute more at that rate.
    ReplayRecorder(sf::Engine& engine, GameManager& manager, float framesPerSecond);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// After each frame of the run's loop: keeps the frame of a match being recorded. True in
    /// the frame that ends a match's recording: the one in which it announced its result
    /// (kept), or the one in which its course went (not kept).
    bool EndFrame();
    /// A match is being recorded.
    bool recording() const { return state_ == State::Recording; }
    /// The match recorded last has announced its result or gone; later frames are not kept.
    bool done() const { return state_ == State::Done; }
    size_t frameCount() const { return replay_.frames.size(); }
    /// The recording of the current or last match as of its last kept frame (its outcome, race
    /// time and state hash then), with the content files the run has read.
    Replay Finish() const;

private:
    enum class State {
        Idle,       ///< no match has come in yet
        Entering,   ///< a match came in during this frame; the next frames are its own
        Recording,  ///< a match is being recorded
        Done,       ///< its recording has ended
    };

    void Begin();
    /// Adds the runner's pose at the end of this frame, while the race runs and in the frame
    /// it ends.
    void TrackRunner();

    sf::Engine& engine_;
    GameManager& manager_;
    sf::Input& input_;
    float framesPerSecond_;
    State state_ = State::Idle;
    sf::Ref<Ingame> match_;
    ReplayControls controls_;
    std::unique_ptr<MatchResultWatch> result_;
    Replay replay_;
    ReplayFrame pending_;
    uint16_t pendingPointers_ = 0;
    /// The runner's pose at the end of the frame before, when it was not kept because the
    /// runner stood as it was kept last.
    bool stillPending_ = false;
    ReplayPose still_;
    bool raceOver_ = false;
    sf::ListenerId enterListener_ = 0;
    sf::ListenerId pollListener_ = 0;
    sf::ListenerId pointerListener_ = 0;
};
