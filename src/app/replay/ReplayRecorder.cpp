#include "app/replay/ReplayRecorder.h"

#include <cmath>

#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "match/MatchStateHash.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/resources/Resources.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "runners/player/Heading.h"

namespace {

/// Time allowed beyond the stage time when making room: the ready phase, the countdown and the
/// result delay.
constexpr float kRoomBeyondStageTime = 60.0f;

sf::Input& InputOf(sf::Engine& engine) {
    if (sf::Input* input = engine.GetSystem<sf::Input>())
        return *input;
    return engine.AddSystem<sf::Input>();
}

bool SamePlace(const ReplayPose& a, const ReplayPose& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.heading == b.heading;
}

}  // namespace

ReplayRecorder::ReplayRecorder(sf::Engine& engine, GameManager& manager, float framesPerSecond)
    : engine_(engine),
      manager_(manager),
      input_(InputOf(engine)),
      framesPerSecond_(framesPerSecond),
      controls_(input_) {
    enterListener_ = manager.onEnteringMatch.AddListener([this] { Begin(); });
    pointerListener_ = input_.onPointer.AddListener([this](const sf::PointerEvent& e) {
        // A frame holds at most 65535 of them; more in one frame is no hand's doing.
        if (state_ != State::Recording || pendingPointers_ == UINT16_MAX)
            return;
        replay_.pointers.push_back(ReplayControls::ToReplay(e));
        ++pendingPointers_;
    });
    pollListener_ = input_.onPolled.AddListener([this] {
        if (state_ == State::Recording)
            pending_ = controls_.Read();
    });
}

ReplayRecorder::~ReplayRecorder() {
    input_.onPolled.RemoveListener(pollListener_);
    input_.onPointer.RemoveListener(pointerListener_);
    manager_.onEnteringMatch.RemoveListener(enterListener_);
}

void ReplayRecorder::Begin() {
    const GameDifficultyData* stage = manager_.GetCurrentDifficultyData();
    replay_.stage = stage ? stage->index : 0;
    replay_.seed = manager_.GetMatchSeed();
    replay_.model = static_cast<int32_t>(manager_.GetCurrentModel());
    const sf::Engine::ClockReading clock = engine_.clockReading();
    replay_.entryTime = clock.time;
    replay_.entryUnscaledTime = clock.unscaledTime;
    replay_.entryFrame = clock.frame;
    replay_.outcome = ReplayOutcome::Unfinished;
    replay_.raceTime = 0;
    replay_.stateHash = 0;
    replay_.frames.clear();
    replay_.pointers.clear();
    replay_.track.clear();
    const float seconds = (stage ? stage->gameTime : 0.0f) + kRoomBeyondStageTime;
    const auto room = static_cast<size_t>(std::ceil(seconds * framesPerSecond_));
    replay_.frames.reserve(room);
    replay_.pointers.reserve(room);
    replay_.track.reserve(room);
    match_ = nullptr;
    result_.reset();
    pendingPointers_ = 0;
    stillPending_ = false;
    raceOver_ = false;
    state_ = State::Entering;
}

bool ReplayRecorder::EndFrame() {
    if (state_ == State::Entering) {
        // The frame the course came in was played before it: the recording starts with the
        // next one. By now the match is awake.
        if (const GameDifficultyData* stage = manager_.GetCurrentDifficultyData())
            if (sf::Scene* course = engine_.GetSceneByName(stage->sceneName))
                match_ = FindMatch(*course);
        if (Ingame* match = match_.get())
            result_ = std::make_unique<MatchResultWatch>(*match);
        state_ = State::Recording;
        return false;
    }
    if (state_ != State::Recording)
        return false;
    const Ingame* match = match_.get();
    if (!match) {
        // The course went during this frame (the match was left): the recording ends with the
        // frame before, the last one at whose end the match stood.
        state_ = State::Done;
        return true;
    }
    pending_.deltaTime = engine_.unscaledDeltaTime();
    pending_.pointerCount = pendingPointers_;
    pendingPointers_ = 0;
    replay_.frames.push_back(pending_);
    TrackRunner();
    replay_.outcome = OutcomeOf(*match);
    replay_.raceTime = replay_.outcome == ReplayOutcome::Unfinished
                           ? 0.0f
                           : static_cast<float>(match->GetRaceTime());
    replay_.stateHash = MatchStateHash(*match);
    if (result_ && result_->announced()) {
        state_ = State::Done;
        return true;
    }
    return false;
}

void ReplayRecorder::TrackRunner() {
    const Ingame* match = match_.get();
    if (!match || raceOver_ || !match->IsRaceStarted())
        return;
    const Player* player = match->GetPlayer();
    const Model* model = player ? player->GetModel() : nullptr;
    if (!model)
        return;
    const sf::Node& body = *model->node();
    const glm::vec3 p = body.position();
    const ReplayPose pose{static_cast<float>(match->GetRaceTime()), p.x, p.y, p.z, HeadingOf(body)};
    raceOver_ =
        match->IsState(Ingame::GameState::GameClear) || match->IsState(Ingame::GameState::GameOver);
    std::vector<ReplayPose>& track = replay_.track;
    // A runner standing still costs nothing until it sets off again; the last moment it stood
    // is kept then, so the way between is not smeared over the wait. The end is always kept.
    if (!track.empty() && SamePlace(pose, track.back()) && !raceOver_) {
        still_ = pose;
        stillPending_ = true;
        return;
    }
    if (stillPending_)
        track.push_back(still_);
    stillPending_ = false;
    track.push_back(pose);
}

Replay ReplayRecorder::Finish() const {
    Replay out = replay_;
    out.content = sf::ContentFilesRead(sf::Resources::Of(engine_).dataFolder().root());
    out.contentHash = ContentDigest(out.content);
    return out;
}
