#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/Replay.h"
#include "app/replay/ReplayControls.h"
#include "platform/core/Event.h"

class GameManager;
namespace sf {
class Engine;
class Input;
}  // namespace sf

/// Whether the replay can be played on the content `manager` has: its stage is there and its
/// frames fit a match of that stage (CheckReplayLength). False with the reason in `error`.
bool CheckReplayStage(const Replay& replay, const GameManager& manager, std::string& error);

/// Plays recorded controls back into a match. The next match the application object starts
/// gets the replay's seed; when its course comes in (GameManager::onEnteringMatch) the engine's
/// clock is set to where the recording's stood then, and from the next frame on the run's loop
/// takes each frame's time from NextFrame and steps the engine by it, while right after the
/// input system's poll the frame's controls and pointer events replace whatever the devices
/// said. Pointers from the devices are ignored until the frames are used up; then the devices
/// steer again.
class ReplayPlayback {
public:
    /// `replay` must outlive the playback. Start the replay's stage after making it.
    ReplayPlayback(sf::Engine& engine, GameManager& manager, const Replay& replay);
    ~ReplayPlayback();
    ReplayPlayback(const ReplayPlayback&) = delete;
    ReplayPlayback& operator=(const ReplayPlayback&) = delete;

    /// The recorded match has come in: its frames are due.
    bool started() const { return started_; }
    /// Moves on to the next recorded frame and returns its time; none before the match has
    /// come in and once all frames have played.
    std::optional<float> NextFrame();
    size_t framesPlayed() const { return next_; }
    bool finished() const { return started_ && next_ >= frames_.size(); }

private:
    void Start();

    sf::Engine& engine_;
    GameManager& manager_;
    sf::Input& input_;
    const Replay& replay_;
    ReplayControls controls_;
    const std::vector<ReplayFrame>& frames_;
    const std::vector<ReplayPointer>& pointers_;
    bool started_ = false;
    size_t next_ = 0;
    const ReplayFrame* current_ = nullptr;
    size_t pointer_ = 0;  ///< the current frame's first pointer event
    sf::ListenerId pollListener_ = 0;
    sf::ListenerId enterListener_ = 0;
};
