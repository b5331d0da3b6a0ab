/*
 * Plays a recorded match back by hooking two events: the match coming in sets the engine's clock,
 * and each input poll is overwritten with the current frame's controls. NextFrame picks that frame
 * and moves the pointer cursor, so it has to run before the engine step whose poll applies it.
 * Both listeners capture this, so the destructor takes them off.
 */
#include "app/replay/ReplayPlayback.h"

#include <algorithm>

#include "app/GameManager.h"
#include "app/replay/ReplayFile.h"
#include "match/GameDifficultyData.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace {

sf::Input& InputOf(sf::Engine& engine) {
    if (sf::Input* input = engine.GetSystem<sf::Input>())
        return *input;
    return engine.AddSystem<sf::Input>();
}

}  // namespace

static_assert(ReplayLimits::kLongestStageSeconds == GameDifficultyData::MAX_GAME_TIME,
              "a replay of the longest stage must be readable");

bool CheckReplayStage(const Replay& replay, const GameManager& manager, std::string& error) {
    const GameDifficultyData* stage = manager.GetGameDifficultyData(replay.stage);
    if (!stage) {
        error = "recorded in stage " + std::to_string(replay.stage) +
                ", which the content does not have (it has " +
                std::to_string(manager.GetGameDifficultyDataCount()) + ")";
        return false;
    }
    return CheckReplayLength(replay, stage->gameTime, error);
}

ReplayPlayback::ReplayPlayback(sf::Engine& engine, GameManager& manager, const Replay& replay)
    : engine_(engine),
      manager_(manager),
      input_(InputOf(engine)),
      replay_(replay),
      controls_(input_),
      frames_(replay.frames),
      pointers_(replay.pointers) {
    manager.SetNextMatchSeed(replay.seed);
    input_.SetDevicePointers(false);
    // A later match coming in finds started_ set and leaves the clock alone.
    enterListener_ = manager.onEnteringMatch.AddListener([this] {
        if (!started_)
            Start();
    });
    pollListener_ = input_.onPolled.AddListener([this] {
        if (!current_)
            return;
        // Clamped to what is left of the list: with 10 events, pointer_ at 8 and a count of 5, two
        // are applied.
        const size_t count = std::min<size_t>(current_->pointerCount, pointers_.size() - pointer_);
        controls_.Apply(*current_, std::span(pointers_).subspan(pointer_, count));
    });
}

ReplayPlayback::~ReplayPlayback() {
    input_.onPolled.RemoveListener(pollListener_);
    manager_.onEnteringMatch.RemoveListener(enterListener_);
    input_.SetDevicePointers(true);
}

void ReplayPlayback::Start() {
    started_ = true;
    // The match's routines start from here on, against the recorded clock; the ones already
    // waiting wait as long as they had left.
    engine_.SetClockReading({replay_.entryTime, replay_.entryUnscaledTime, replay_.entryFrame});
}

std::optional<float> ReplayPlayback::NextFrame() {
    if (!started_)
        return std::nullopt;
    // Skips the events of the frame just played, not of the one about to start; on the first call
    // current_ is null and pointer_ stays 0.
    if (current_)
        pointer_ = std::min(pointer_ + current_->pointerCount, pointers_.size());
    if (next_ >= frames_.size()) {
        // current_ is still set on the first call past the last frame, so the devices get their
        // pointers back once; clearing it then silences the poll listener.
        if (current_)
            input_.SetDevicePointers(true);
        current_ = nullptr;
        return std::nullopt;
    }
    current_ = &frames_[next_++];
    return current_->deltaTime;
}
