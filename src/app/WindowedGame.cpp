#include "app/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "app/Account.h"
#include "app/GameManager.h"
#include "app/GameWorld.h"
#include "app/MatchResultWatch.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayControls.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/StoredReplays.h"
#include "framework/SceneController.h"
#include "match/GameDifficultyData.h"
#include "match/Ingame.h"
#include "match/MatchStateHash.h"
#include "match/bot/PlayerBot.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Hash.h"
#include "platform/core/Log.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/resources/ParsedContentCache.h"
#include "platform/resources/Resources.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/canvas/WidgetOverlay.h"
#include "presentation/CameraManager.h"
#include "presentation/GhostRunner.h"
#include "presentation/LobbyPlayer.h"
#include "presentation/MatchView.h"
#include "presentation/RunnerPoser.h"
#include "runners/Model.h"

namespace {

using Status = WindowedGameStatus;

constexpr const char* kRenderSettingsPath = sf::kRendererSettingsPath;

int Exit(Status status) {
    return static_cast<int>(status);
}

void AddPoser(Model& model) {
    if (!model.node()->GetComponent<RunnerPoser>())
        model.node()->AddComponent<RunnerPoser>();
}

/// Every character model is posed from its animator: the templates get the poser before any
/// runner is copied from them, and so do the stand's copies, made with the main scene.
void AddPosers(sf::Engine& engine, const GameManager& manager) {
    for (const auto& [type, model] : manager.GetAllModels())
        if (model)
            AddPoser(*model);
    if (const LobbyPlayer* stand = engine.FindComponent<LobbyPlayer>()) {
        std::vector<Model*> copies;
        stand->node()->GetComponentsInChildren(copies, true);
        for (Model* copy : copies)
            AddPoser(*copy);
    }
}

/// The real camera of the rig sees the match, ahead of any fixed camera a course may bring.
void SetUpCamera() {
    CameraManager* rig = CameraManager::Instance();
    sf::Node* main = rig ? rig->GetMainCamera() : nullptr;
    if (!main || main->GetComponent<sf::Camera>())
        return;
    sf::Camera* camera = main->AddComponent<sf::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClip = 400.0f;
    camera->depth = 10.0f;
}

/// A sun for courses that bring none.
void EnsureLight(sf::Engine& engine, sf::Scene& scene) {
    if (engine.FindComponent<sf::DirectionalLight>())
        return;
    sf::Node* sun = engine.CreateNodeIn(scene, "Sun");
    sun->SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<sf::DirectionalLight>();
}

/// The render settings of the content ("RenderSettings"), with the run's own changes.
bool ReadRenderSettings(sf::Engine& engine, const WindowedGameOptions& options, bool scriptShots,
                        sf::RendererSettings& settings) {
    const auto stored = sf::Resources::Of(engine).Load<sf::RendererSettings>(kRenderSettingsPath);
    if (!stored) {
        sf::Log::Error(std::string("cannot read the render settings '") + kRenderSettingsPath +
                       "'");
        return false;
    }
    settings = *stored;
    std::string error;
    if (!CheckRenderSettings(settings, error)) {
        sf::Log::Error(std::string(kRenderSettingsPath) + ": " + error);
        return false;
    }
    // Frames are kept off screen only when pictures are to be taken of them.
    settings.keepFrame = !options.screenshotTimes.empty() || scriptShots;
    if (options.adjustRenderSettings)
        options.adjustRenderSettings(settings);
    return true;
}

/// The ghost of the stage's fastest clear in a match that comes in, when there is one to show.
void AddGhost(GameManager& manager, StoredReplays& stored, Ingame& match) {
    const GameDifficultyData* stage = manager.GetCurrentDifficultyData();
    if (!stage || !manager.IsGhostShown())
        return;
    const std::shared_ptr<const Replay> best = stored.Best(stage->index);
    if (!best)
        return;
    const Model* model = manager.GetModel(static_cast<ModelDatabase::ModelType>(best->model));
    if (!model) {
        sf::Log::Warning("[Replays] the fastest clear of stage " + std::to_string(stage->index) +
                         " wears model " + std::to_string(best->model) +
                         ", which is not there; no ghost of it");
        return;
    }
    GhostRunner::Create(match, *model, best);
}

/// Whether `stage` is past the highest stage the profile stored in `folder` has unlocked (a
/// folder without a stored profile has stage 1 only). Looked up through a store of its own, so
/// nothing in the folder is written.
bool StageLockedIn(const std::filesystem::path& folder, int stage) {
    if (stage <= 1)
        return false;
    std::error_code ec;
    if (!std::filesystem::exists(folder / (std::string(Account::SAVE_KEY) + ".rec"), ec))
        return true;
    sf::Engine reader;
    std::string error;
    if (!InstallServices(reader, folder, error))
        return true;  // the run itself then says why the folder cannot be used
    Account::Data stored;
    const std::string text = sf::Services::Of(reader).store().GetString(Account::SAVE_KEY, "");
    return !Account::FromJson(text, stored) || stage > stored.maxDifficultyIndex;
}

}  // namespace

/// The run's recordings and its playback. Every match of the run is recorded from the moment
/// its course comes in, when asked for (`--record`) or when there is a profile to keep its
/// replays in; a replay plays back the match it holds.
class WindowReplays {
public:
    WindowReplays(const WindowedGameOptions& options, sf::Engine& engine, GameManager& manager,
                  StoredReplays* stored)
        : engine_(engine),
          replay_(options.replay.get()),
          recordPath_(options.recordPath),
          stored_(stored) {
        if (replay_) {
            playback_ = std::make_unique<ReplayPlayback>(engine, manager, *replay_);
        } else if (!recordPath_.empty() || stored_) {
            // Room for a match at a high refresh rate.
            recorder_ = std::make_unique<ReplayRecorder>(engine, manager, 120.0f);
        }
    }

    /// While a replay plays: the recorded time of the next frame; none before its match has
    /// come in and once it has played out.
    std::optional<float> NextFrame() {
        return playback_ && !reported_ ? playback_->NextFrame() : std::nullopt;
    }

    /// After each frame: keeps a recorded frame, and the recording once its match has announced
    /// its result or gone; says how a replay ended once it has played out.
    void AfterFrame() {
        if (recorder_ && recorder_->EndFrame())
            Keep(recorder_->Finish());
        if (playback_ && playback_->finished() && !reported_)
            Report();
    }

    /// At the end of the run: keeps a recording cut short. False when anything failed.
    bool Finish() {
        if (recorder_ && recorder_->recording())
            Keep(recorder_->Finish());
        return ok_;
    }

private:
    void Keep(const Replay& match) {
        if (stored_)
            stored_->Keep(match);  // a full disk costs the player a replay, not the game
        if (recordPath_.empty())
            return;
        std::string error;
        if (!WriteReplayFile(recordPath_, match, error)) {
            sf::Log::Error(error);
            ok_ = false;
            return;
        }
        sf::Log::Info("replay " + recordPath_ + ", " + std::to_string(match.frames.size()) +
                      " frames");
    }

    void Report() {
        reported_ = true;
        const Ingame* match = engine_.FindComponent<Ingame>();
        const uint64_t hash = match ? MatchStateHash(*match) : 0;
        if (!match || hash != replay_->stateHash) {
            sf::Log::Error("the replay ended in state " + sf::HashText(hash) +
                           ", the recording in " + sf::HashText(replay_->stateHash));
            ok_ = false;
            return;
        }
        if (const ReplayOutcome played = OutcomeOf(*match); played != replay_->outcome) {
            sf::Log::Error(std::string("the replay ended ") + Describe(played) +
                           ", the recording says " + Describe(replay_->outcome));
            ok_ = false;
            return;
        }
        sf::Log::Info("replay played out: state hash " + sf::HashText(hash));
    }

    sf::Engine& engine_;
    const Replay* replay_;
    std::string recordPath_;
    StoredReplays* stored_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayback> playback_;
    bool reported_ = false;
    bool ok_ = true;
};

bool CheckRenderSettings(const sf::RendererSettings& s, std::string& error) {
    if (s.msaaSamples != 1 && s.msaaSamples != 2 && s.msaaSamples != 4 && s.msaaSamples != 8)
        error = "msaaSamples must be 1, 2, 4 or 8, not " + std::to_string(s.msaaSamples);
    else if (s.shadowMapSize != 0 && (s.shadowMapSize < 256 || s.shadowMapSize > 8192))
        error = "shadowMapSize must be 0 (no shadows) or 256 to 8192, not " +
                std::to_string(s.shadowMapSize);
    else if (!(s.lodScale >= 0.0f && s.lodScale <= 10000.0f))
        error = "lodScale must be 0 to 10000, not " + std::to_string(s.lodScale);
    else if (!(s.renderScale >= 0.25f && s.renderScale <= 1.0f))
        error = "renderScale must be 0.25 to 1, not " + std::to_string(s.renderScale);
    else
        return true;
    return false;
}

std::string ScreenshotPath(const std::string& prefix, float seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "_%06ld.png", std::lround(seconds * 1000.0f));
    return prefix + buffer;
}

WindowedGame::WindowedGame(WindowedGameOptions options)
    : options_(std::move(options)),
      replay_(options_.replay.get()),
      stage_(replay_ ? replay_->stage : options_.stage),
      seed_(replay_ ? replay_->seed : options_.seed) {}

WindowedGame::~WindowedGame() = default;

bool WindowedGame::Fail(Status status) {
    failed_ = status;
    return false;
}

bool WindowedGame::Start() {
    RegisterGameTypesOnce();
    // One world, whose scenes read their files once each: keeping the parsed documents would
    // only hold a few MB of a phone's memory for a faster reload of a course.
    sf::ParsedContentCache::SetLimit(0);

    sf::EngineSettings settings;
    settings.headless = false;
    settings.deterministic = options_.deterministic;
    settings.deterministicDeltaTime = options_.frameTime;
    settings.seed = seed_;
    engine_ = std::make_unique<sf::Engine>(settings);
    sf::Engine& engine = *engine_;
    // A deterministic run repeats: its clock (the bonus box's draw is seeded from it) stands
    // still as well.
    if (options_.deterministic)
        engine.SetClock(std::make_unique<sf::ManualClock>());

    // Systems in frame order: input first, then physics, animation and scene loading, sound
    // (on the output device, the engine not being headless), and the renderer, added once
    // there is a window, last.
    input_ = &engine.AddSystem<sf::Input>();
    input_->AddSource<sf::SdlInputSource>();
    sf::Haptics::Of(engine).SetBackend(sf::MakeSdlHaptics());
    if (options_.inputScript) {
        script_ = &input_->AddSource<sf::ScriptedInputSource>();
        // Every line must be good: a script that plays half its steps plays a different run.
        if (!script_->LoadFile(*options_.inputScript)) {
            sf::Log::Error("input script " + options_.inputScript->string() +
                           " has lines that cannot be played (see above)");
            return Fail(Status::InputFailed);
        }
        // Its waits look at the screens.
        script_->isShown = [&engine](std::string_view name) {
            return sf::ui::IsOnScreen(engine, name);
        };
    }
    AddGameSystems(engine);
    sf::AudioSystem::Of(engine);

    if (!StartServices())
        return false;
    std::string error;
    manager_ = LoadMainScene(engine, error);
    if (!manager_) {
        sf::Log::Error(error);
        return Fail(Status::LoadFailed);
    }
    if (replay_ && !CheckReplayStage(*replay_, *manager_, error)) {
        sf::Log::Error(options_.replayPath.string() + ": " + error);
        return Fail(Status::ReplayFailed);
    }
    if (stage_ > 0 && !manager_->GetGameDifficultyData(stage_)) {
        sf::Log::Error("no stage " + std::to_string(stage_));
        return Fail(Status::LoadFailed);
    }
    if (replay_) {
        const auto model = static_cast<ModelDatabase::ModelType>(replay_->model);
        if (!manager_->GetModel(model)) {
            sf::Log::Error("no model " + std::to_string(replay_->model));
            return Fail(Status::LoadFailed);
        }
        manager_->SetCurrentModel(model);
    }
    if (!StartWindow())
        return false;

    SetUpCamera();
    AddPosers(engine, *manager_);
    // The profile's replays: the last match and the fastest clear of each stage, whose ghost
    // races in that stage's matches. A replay keeps none and shows none.
    if (const auto folder = sf::Services::Of(engine).writableProfile(); folder && !replay_)
        stored_ =
            std::make_unique<StoredReplays>(*folder, sf::Resources::Of(engine).dataFolder().root());
    WatchCourses();
    // These listen to the input system and go before the engine. Recordings and a replay start
    // when a match's course comes in. A match started straight away plays the run's seed.
    replays_ = std::make_unique<WindowReplays>(options_, engine, *manager_, stored_.get());
    if (stage_ > 0 && !replay_)
        manager_->SetNextMatchSeed(seed_);
    if (stage_ > 0 && !StartStage(*manager_, stage_, error)) {
        sf::Log::Error(error);
        return Fail(Status::LoadFailed);
    }

    shots_ = options_.screenshotTimes;
    std::sort(shots_.begin(), shots_.end());
    lastFrameStart_ = Clock::now();
    return true;
}

/// The services come before the renderer: their overlays draw on its canvas.
bool WindowedGame::StartServices() {
    std::string error;
    // A replay leaves the profile alone: it wears the recorded model and must not pay again.
    std::optional<std::filesystem::path> profile = replay_ ? std::nullopt : options_.profile;
    // A developer's run into a stage the player has not unlocked never writes the unlock (or
    // anything else) into the player's own profile: a profile named on purpose takes it.
    if (profile && stage_ > 0 && !options_.profileRequired && StageLockedIn(*profile, stage_)) {
        sf::Log::Warning("stage " + std::to_string(stage_) + " is locked in the profile at " +
                         profile->string() +
                         ": it is played without saving (--profile DIR plays it on that profile)");
        profile.reset();
    }
    if (InstallServices(*engine_, profile, error))
        return true;
    sf::Log::Error(error);
    if (options_.profileRequired || !profile || !InstallServices(*engine_, std::nullopt, error))
        return Fail(Status::ServicesFailed);
    sf::Log::Error("playing without saving the profile");
    sf::Services::Of(*engine_).MarkProfileUnavailable();  // the player is told
    return true;
}

/// The window and its renderer, drawing the screens' widgets over the view.
bool WindowedGame::StartWindow() {
    sf::RendererSettings renderSettings;
    const bool scriptShots =
        script_ && std::any_of(script_->entries().begin(), script_->entries().end(), [](auto& e) {
            return e.kind == sf::ScriptedInputSource::Entry::Kind::Screenshot;
        });
    if (!ReadRenderSettings(*engine_, options_, scriptShots, renderSettings))
        return Fail(Status::LoadFailed);

    sf::WindowSettings windowSettings;
    windowSettings.width = options_.width;
    windowSettings.height = options_.height;
    // A replay is seen on the screen it was recorded on, where the screens took its pointers.
    if (replay_) {
        const auto& frames = replay_->frames;
        const auto shown = std::find_if(frames.begin(), frames.end(),
                                        [](const ReplayFrame& f) { return f.screenWidth > 0; });
        if (shown != frames.end()) {
            windowSettings.width = shown->screenWidth;
            windowSettings.height = shown->screenHeight;
        }
    }
    windowSettings.hidden = options_.hidden;
    windowSettings.vsync = !options_.deterministic;
    windowSettings.gles = options_.gles;
    window_ = sf::Window::Create(windowSettings);
    if (!window_)
        return Fail(Status::NoWindow);
    renderer_ = &engine_->AddSystem<sf::Renderer>(*engine_, *window_, renderSettings);
    if (!renderer_->ok())
        return Fail(Status::NoWindow);
    sf::ui::DrawWidgets(*renderer_, *engine_);  // the screens' widgets, over the view
    if (options_.onRendererReady)
        options_.onRendererReady(*renderer_);
    return true;
}

/// Every course that comes in gets the match view, a sun if it brings none, the ghost and, when
/// asked for, the bot; they go with the course.
void WindowedGame::WatchCourses() {
    Brindle::SceneController::onSceneLoaded().AddListener([this](sf::Scene& scene) {
        Ingame* match = FindMatch(scene);
        if (!match)
            return;
        sf::Engine& engine = *engine_;
        EnsureLight(engine, scene);
        MatchView* view = engine.CreateNodeIn(scene, "MatchView")->AddComponent<MatchView>();
        view->ingame = match;
        if (stored_ && options_.ghost)
            AddGhost(*manager_, *stored_, *match);
        if (options_.bot && !replay_) {
            PlayerBot* bot = engine.CreateNodeIn(scene, "PlayerBot")->AddComponent<PlayerBot>();
            // The bot's own generator, as in a headless match of the same seed.
            bot->Setup(match, (options_.seed + matches_) * 7919u + 17u);
        }
        ++matches_;
    });
}

bool WindowedGame::Step() {
    if (failed_ || !engine_ || engine_->quitRequested())
        return false;
    const Clock::time_point frameStart = Clock::now();
    StepEngine(frameStart);
    replays_->AfterFrame();
    // A course or template that turns out broken on the way is never played half loaded.
    if (std::string error; FindContentError(*engine_, error)) {
        sf::Log::Error(error);
        return Fail(Status::LoadFailed);
    }
    const double now = engine_->time();
    if (options_.onFrame)
        options_.onFrame(now);
    TakeScreenshots(now);
    if (RunIsOver(now))
        return false;
    PaceNextFrame(frameStart);
    return !engine_->quitRequested();
}

void WindowedGame::StepEngine(Clock::time_point frameStart) {
    // A replay steps the recorded frame times; real time takes over after its last frame.
    recordedFrame_ = replays_->NextFrame();
    if (recordedFrame_)
        engine_->Step(*recordedFrame_);
    else if (!options_.frameTimes.empty())
        engine_->Step(options_.frameTimes[frameIndex_ % options_.frameTimes.size()]);
    else if (replay_ && !options_.deterministic)  // the engine's clock missed the replay
        engine_->Step(std::chrono::duration<float>(frameStart - lastFrameStart_).count());
    else
        engine_->Frame();
    lastFrameStart_ = frameStart;
    ++frameIndex_;
}

void WindowedGame::TakeScreenshots(double now) {
    const auto save = [this](const std::string& path) {
        if (renderer_->SaveScreenshot(path))
            sf::Log::Info("screenshot " + path);
        else
            shotFailed_ = true;
    };
    while (nextShot_ < shots_.size() && now >= shots_[nextShot_])
        save(ScreenshotPath(options_.screenshotPrefix, shots_[nextShot_++]));
    if (script_)
        for (const std::string& name : script_->TakeScreenshots())
            save(options_.screenshotPrefix + "_" + name + ".png");
}

bool WindowedGame::RunIsOver(double now) {
    if (options_.seconds > 0.0f && now >= options_.seconds)
        return true;
    if (!options_.endAtResult)
        return false;
    if (!result_)
        if (Ingame* match = engine_->FindComponent<Ingame>())
            result_ = std::make_unique<MatchResultWatch>(*match);
    return result_ && result_->announced();
}

void WindowedGame::PaceNextFrame(Clock::time_point frameStart) {
    const auto after = [frameStart](double seconds) {
        return frameStart +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    if (recordedFrame_)
        nextFrameDue_ = after(*recordedFrame_);
    else if (!options_.deterministic && options_.frameTimes.empty() &&
             engine_->targetFrameRate() > 0)
        nextFrameDue_ = after(1.0 / engine_->targetFrameRate());
    else
        nextFrameDue_ = std::nullopt;
}

Status WindowedGame::Finish() {
    if (failed_ || !replays_)  // failed, or never started
        return failed_.value_or(Status::LoadFailed);
    if (const auto* wait = script_ ? script_->waiting() : nullptr)
        sf::Log::Warning(
            "the run ended with the input script waiting at line " + std::to_string(wait->line) +
            " for " + wait->name + " to be " +
            (wait->kind == sf::ScriptedInputSource::Entry::Kind::WaitShown ? "shown" : "hidden"));
    const bool replaysOk = replays_->Finish();
    // Quitting the application saves the profile.
    engine_->SendApplicationQuit();
    if (shotFailed_)
        return Status::ScreenshotFailed;
    return replaysOk ? Status::Quit : Status::ReplayFailed;
}

std::shared_ptr<WindowedGame> PlayWindowedGame(const WindowedGameOptions& options,
                                               std::function<void(WindowedGameStatus)> ended) {
    auto game = std::make_shared<WindowedGame>(options);
    if (!game->Start()) {
        ended(game->Finish());
        return nullptr;
    }
    sf::RunFrames({[game] { return game->Step(); }, [game] { return game->nextFrameDue(); },
                   [game, ended = std::move(ended)] { ended(game->Finish()); }});
    return game;
}

int RunWindowedGame(const WindowedGameOptions& options) {
    Status status = Status::Quit;
    PlayWindowedGame(options, [&status](Status how) { status = how; });
    return Exit(status);
}
