/*
 * Plays one match from start to finish with no window, on an engine with fixed frame lengths,
 * driven by a bot, by a recorded replay, or by neither. The constructor builds the world and keeps
 * any error, Load reports that error and then takes the game to a loaded course, and Run steps
 * frames until the match is decided. Load must succeed before Run, since Run returns an empty
 * result when there is no match. Both advance through Step, so playback and recording see the
 * loading frames as well as the match itself.
 */
#include "app/HeadlessMatch.h"

#include <cmath>
#include <vector>

#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayRecorder.h"
#include "match/GameDifficultyData.h"
#include "match/GameDifficultyDatabase.h"
#include "match/Ingame.h"
#include "match/MatchStateHash.h"
#include "match/bot/PlayerBot.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace {
/// Time allowed beyond the stage time: the ready phase, the countdown and the result delay, as
/// a replay of the match may hold.
constexpr float kFrameBoundMargin = static_cast<float>(ReplayLimits::kMarginSeconds);
/// Game time allowed for the cover to close and the course to load.
constexpr float kEnterTime = 30.0f;
}  // namespace

// A constructor cannot return an error, so failures wait in servicesError_ and mainError_ until
// Load. The main scene is loaded only once the services are installed; otherwise gameManager_
// stays null.
HeadlessMatch::HeadlessMatch(const Settings& settings) : settings_(settings) {
    RegisterGameTypesOnce();
    sf::EngineSettings s;
    s.deterministic = true;
    s.deterministicDeltaTime = settings.frameTime;
    s.seed = settings.seed;
    s.headless = true;
    s.presentation = false;  // nobody sees it
    engine_ = std::make_unique<sf::Engine>(s);
    AddGameSystems(*engine_);
    if (InstallServices(*engine_, settings.profile, servicesError_))
        gameManager_ = LoadMainScene(*engine_, mainError_);
}

HeadlessMatch::HeadlessMatch(int stage, uint64_t seed)
    : HeadlessMatch([&] {
          Settings s;
          s.stage = stage;
          s.seed = seed;
          return s;
      }()) {}

// The replay must not be null. The bot is off because the match follows the recording.
HeadlessMatch::Settings HeadlessMatch::Settings::Replaying(std::shared_ptr<const Replay> replay) {
    Settings s;
    s.stage = replay->stage;
    s.seed = replay->seed;
    s.model = replay->model;
    s.bot = false;
    // Moved last, because the fields above are read through this pointer.
    s.replay = std::move(replay);
    return s;
}

HeadlessMatch::~HeadlessMatch() = default;

// Advances one frame; false means the replay has no frames left, in which case neither the engine
// nor the recorder moves. Until playback has started, frames have the engine's own fixed length;
// after that, each takes its recorded length.
bool HeadlessMatch::Step() {
    if (playback_ && playback_->started()) {
        const std::optional<float> frameTime = playback_->NextFrame();
        if (!frameTime)
            return false;
        engine_->Step(*frameTime);
    } else {
        engine_->Frame();
    }
    if (recorder_)
        recorder_->EndFrame();
    return true;
}

bool HeadlessMatch::Load(std::string& error) {
    if (!servicesError_.empty()) {
        error = servicesError_;
        return false;
    }
    if (!gameManager_) {
        error = mainError_;
        return false;
    }
    // The record is copied so that its index can become the requested stage without changing the
    // caller's settings. The catalogue is replaced before StartStage, which looks the stage up in
    // it.
    if (settings_.stageRecord) {
        auto record = std::make_shared<GameDifficultyData>(*settings_.stageRecord);
        record->index = settings_.stage;
        gameManager_->SetGameDifficultyDatabase(std::make_unique<GameDifficultyDatabase>(
            std::vector<GameDifficultyDatabase::DataRef>{record}));
    }
    // Model 0 keeps the profile's current model.
    if (settings_.model != 0) {
        const auto model = static_cast<ModelDatabase::ModelType>(settings_.model);
        if (!gameManager_->GetModel(model)) {
            error = "no model " + std::to_string(settings_.model);
            return false;
        }
        gameManager_->SetCurrentModel(model);
    }
    sf::Engine& e = *engine_;
    // A recording starts when the course comes in, and so does a replay; the match plays with
    // the run's seed, or the recorded one.
    if (settings_.replay)
        playback_ = std::make_unique<ReplayPlayback>(e, *gameManager_, *settings_.replay);
    else
        gameManager_->SetNextMatchSeed(settings_.seed);
    // Created before StartStage, so it is already in place when the course comes in.
    if (settings_.record)
        recorder_ = std::make_unique<ReplayRecorder>(e, *gameManager_, 1.0f / settings_.frameTime);
    if (!StartStage(*gameManager_, settings_.stage, error))
        return false;
    const GameDifficultyData& record = *gameManager_->GetCurrentDifficultyData();
    gameTime_ = record.gameTime;
    // The limit is in game time, not wall time, so a slow machine does not change the outcome.
    const double limit = e.time() + kEnterTime;
    while (!(course_ = e.GetSceneByName(record.sceneName))) {
        if (e.time() > limit) {
            error = "course scene '" + record.sceneName + "' did not load";
            return false;
        }
        Step();
        // Broken content ends the wait at once with its own error, rather than running on to the
        // time limit.
        if (FindContentError(e, error))
            return false;
    }
    ingame_ = FindMatch(*course_);
    if (!ingame_) {
        error = "course scene '" + record.sceneName + "' has no match";
        return false;
    }
    if (settings_.bot) {
        // The bot's node belongs to the course scene and goes away when that scene is unloaded.
        bot_ = e.CreateNodeIn(*course_, "PlayerBot")->AddComponent<PlayerBot>();
        // The bot's own generator: its choices never shift the game's shared sequence.
        bot_->Setup(ingame_, settings_.seed * 7919u + 17u);
    }
    return true;
}

// Rounds up, so a partial frame still counts: 100.1 s in total at 0.25 s a frame is 400.4, giving
// 401 frames.
uint64_t HeadlessMatch::frameBound() const {
    return static_cast<uint64_t>(std::ceil((gameTime_ + kFrameBoundMargin) / settings_.frameTime));
}

const char* PhaseName(MatchPhase::Kind kind) {
    switch (kind) {
        case MatchPhase::Kind::Ready:
            return "ready";
        case MatchPhase::Kind::Start:
            return "start";
        case MatchPhase::Kind::Green:
            return "green";
        case MatchPhase::Kind::Red:
            return "red";
        case MatchPhase::Kind::Won:
            return "won";
        case MatchPhase::Kind::Lost:
            return "lost";
    }
    return "?";
}

MatchResult HeadlessMatch::Run(const std::function<void(const MatchPhase&)>& onPhase) {
    MatchResult result;
    if (!ingame_)
        return result;
    Ingame& match = *ingame_;
    sf::Engine& e = *engine_;
    double startTime = -1;
    int greens = 0;
    int reds = 0;
    bool ended = false;

    auto report = [&](MatchPhase::Kind kind, int round, int survivors) {
        if (onPhase)
            onPhase(MatchPhase{kind, round, e.time(), survivors});
    };
    // A replay may leave the match (its course unloaded) before it has played out.
    const sf::Ref<Ingame> alive(&match);
    // The callbacks capture locals of this function by reference, so they must be removed before
    // it returns. The events belong to the match, so removal is skipped once the match is gone.
    std::vector<std::function<void()>> detach;
    auto listen = [&](sf::Event<>& event, std::function<void()> callback) {
        const sf::ListenerId id = event.AddListener(std::move(callback));
        detach.push_back([&event, &alive, id] {
            if (alive)
                event.RemoveListener(id);
        });
    };
    listen(match.onGameReady,
           [&] { report(MatchPhase::Kind::Ready, 0, match.GetActorSpawnCount()); });
    listen(match.onGameStart, [&] {
        startTime = e.time();
        result.field = match.GetSurvivorCount();
        report(MatchPhase::Kind::Start, 0, match.GetSurvivorCount());
    });
    // Incremented before reporting, so rounds count from 1; the final count of greens becomes
    // result.rounds.
    listen(match.onStartGreenLight,
           [&] { report(MatchPhase::Kind::Green, ++greens, match.GetSurvivorCount()); });
    listen(match.onStartRedLight,
           [&] { report(MatchPhase::Kind::Red, ++reds, match.GetSurvivorCount()); });
    // The flag is tested at the top of the loop, so the frame that raises the event still gets its
    // result check below.
    listen(match.onGameClear, [&] { ended = true; });
    listen(match.onGameOver, [&] { ended = true; });

    double resultTime = -1;
    // A replay plays as many frames as were recorded, whatever their length.
    const uint64_t bound = playback_ ? UINT64_MAX : frameBound();
    for (uint64_t frame = 0; frame < bound && !ended; ++frame) {
        if (!Step())
            break;
        ++result.frames;
        if (!alive)
            break;
        const bool final = match.IsState(Ingame::GameState::GameClear) ||
                           match.IsState(Ingame::GameState::GameOver);
        // Taken once, on the first frame found in a final state; later frames leave it alone. A
        // start at 12 s and a result at 54 s give a raceTime of 42, and a match that never started
        // gives 0.
        if (final && resultTime < 0) {
            resultTime = e.time();
            result.won = match.IsState(Ingame::GameState::GameClear);
            result.burnt = match.GetResultCause() == Ingame::ResultCause::Burnt;
            result.survivors = match.GetSurvivorCount();
            result.raceTime = startTime >= 0 ? resultTime - startTime : 0;
            if (onPhase)
                onPhase(MatchPhase{result.won ? MatchPhase::Kind::Won : MatchPhase::Kind::Lost, 0,
                                   e.time(), result.survivors, result.burnt});
        }
    }
    for (auto& d : detach)
        d();
    // Stays false when the frame bound, the end of the replay or the unloading of the course came
    // before a result.
    result.finished = resultTime >= 0;
    result.rounds = greens;
    if (alive) {
        result.stateHash = MatchStateHash(match);
    } else {
        // Both pointed into the unloaded course; clearing them makes a further Run return an empty
        // result.
        ingame_ = nullptr;
        bot_ = nullptr;
    }
    return result;
}
