/*
 * Holds a session together: it creates the services, moves the game between title, lobby and
 * match, and passes calls on to the profile, catalogues, sounds and advertising. Its working state
 * sits in run, which Awake fills before the forwarding methods may dereference it. A match goes
 * through PrepareGame, a closed cover, OnCoveredForGame and, once the scene activates, EnterMatch.
 * The way back is DestroyGame, OnCoveredForLobby, OnGameUnloaded and WaitForDelay, which uncovers
 * the lobby or goes straight into another match. Callbacks that may come late hold a reference
 * they can test, not a bare pointer.
 */
#include "app/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/Account.h"
#include "app/Define.h"
#include "app/GoogleManager.h"
#include "framework/SceneController.h"
#include "match/GameDifficultyData.h"
#include "match/GameDifficultyDatabase.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Hash.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "presentation/CameraManager.h"
#include "presentation/SceneTransitionManager.h"
#include "runners/Model.h"
#include "ui/UIManager.h"

namespace {
// Does nothing when the reference yields no node, so callers need not test it.
void SetActive(const sf::Ref<sf::Node>& node, bool active) {
    if (sf::Node* n = node.get())
        n->SetActive(active);
}
}  // namespace

GameManager::GameManager() = default;

GameManager::GameManager(const GameManager& other) = default;

GameManager::~GameManager() = default;

void GameManager::Awake() {
    engine().SetTargetFrameRate(60);
    engine().SetKeepAwake(true);
    // The order is fixed: the account must exist before it is loaded, and the catalogues before
    // the loaded profile can be fitted to them.
    CreateServices();
    run.account->Load();
    // A profile from other content (or edited) plays with what this content has.
    std::vector<ModelType> models;
    // A catalogue entry may have no model; its type is left out, so the profile is fitted to
    // models that can be shown.
    for (const auto& [type, model] : run.modelDatabase->GetAll())
        if (model)
            models.push_back(type);
    run.account->FitToContent(models, GetGameDifficultyDataCount());
    sf::KeyValueStore& store = sf::Services::Of(engine()).store();
    // Anything but "off" counts as on, including a missing entry, so the ghost is shown by
    // default.
    run.ghostShown = store.GetString(GHOST_OPTION_KEY, "on") != "off";
    std::string error;
    run.options = PlayerOptions::FromText(store.GetString(PlayerOptions::KEY, ""), &error);
    // The empty default stands for a store without a record; it reads as no times and sets no
    // error.
    run.bestTimes = BestTimes::FromText(store.GetString(BestTimes::KEY, ""), &error);
    if (!error.empty())
        sf::Log::Warning("GameManager: " + error + "; the defaults stand instead");
    run.tutorialDone = store.GetString(TUTORIAL_KEY, "") == "done";
    TransitionTo(GameState::Title);
    // The UI manager listens to state changes from its own creation, which may come later.
    if (UIManager* ui = uiManager.get())
        ui->Open(GameState::Title);
    // Taken before a fade touches the source, because fades run between this level and silence.
    if (const sf::AudioSource* music = BGM.get())
        run.originBGMVolume = music->volume;
    // Without a camera manager the stored reference stays empty, which is why its later uses test
    // it.
    if (CameraManager* camera = CameraManager::Instance()) {
        run.cameraMamager = camera;
        camera->SetMode(CameraController::CameraMode::Lobby);
        camera->SetReducedMotion(run.options.reducedMotion);
    }
    run.activatingListener =
        sf::SceneManager::Of(engine()).sceneActivating.AddListener([this](sf::Scene& scene) {
            // Reacts to the one scene OnCoveredForGame asked for and ignores others. The name is
            // cleared before entering, so a later activation of the same scene does not start the
            // match a second time.
            if (!run.enteringScene.empty() && scene.name() == run.enteringScene) {
                run.enteringScene.clear();
                EnterMatch();
            }
        });
}

void GameManager::OnDestroy() {
    // The listener captured a bare this, so it must be removed before the manager goes. The scene
    // manager is looked up with a null test in case it is already gone.
    if (sf::SceneManager* scenes = engine().GetSystem<sf::SceneManager>())
        scenes->sceneActivating.RemoveListener(run.activatingListener);
    LocalSingleton<GameManager>::OnDestroy();
}

void GameManager::Start() {
    // Sign-in is tried once per run; its auth code is not used further.
    const sf::Ref<GameManager> self(this);
    run.googleManager->Login(
        [self](const std::string&) {
            if (GameManager* manager = self.get())
                manager->UnlockAchievement(manager->run.achievement_welcome, [](bool) {});
        },
        [] {});
    // Brings the mixer to the levels stored in the profile, which Awake has loaded by now.
    SetBGMVolume(run.account->GetBGMVolume());
    SetEffectVolume(run.account->GetEffectVolume());
}

void GameManager::OnApplicationPause(bool paused) {
    // A mobile system may end a suspended application without a quit, so progress is stored when
    // the pause begins. Resuming stores nothing.
    if (paused)
        Save();
}

void GameManager::OnApplicationQuit() {
    // The outcome stays in lastSaveKept, where RunHeadless reads it after sending the quit.
    Save();
    LocalSingleton<GameManager>::OnApplicationQuit();
}

// ---- The road ---------------------------------------------------------------------------------

void GameManager::StartLobby() {
    TransitionTo(GameState::Lobby);
    SetActive(lobbyMap, true);
}

void GameManager::StartGame() {
    // Chooses the seed and starts the music fade before the cover closes, so the fade runs along
    // with the closing instead of after it.
    PrepareGame();
    const sf::Ref<GameManager> self(this);
    SceneTransitionManager::Instance()->Cover(
        [self] {
            if (GameManager* manager = self.get())
                manager->OnCoveredForGame();
        },
        false);
}

void GameManager::PrepareGame() {
    // A preset seed serves one match: it is cleared on use, and the next match draws its own
    // unless another is set.
    if (run.nextMatchSeed) {
        run.matchSeed = *run.nextMatchSeed;
        run.nextMatchSeed.reset();
    } else {
        // From the shared generator and the wall clock: every match of a session plays
        // differently, and a run on a clock that stands still repeats.
        sf::Random& random = engine().random();
        const uint64_t drawn = static_cast<uint64_t>(random.NextU32()) << 32 | random.NextU32();
        run.matchSeed = sf::Hasher().AddValue(drawn).AddValue(engine().clock().UtcNowMs()).value();
    }
    // A fade still running must end first, or two routines would write the music's volume in the
    // same frame.
    StopBGMCoroutine();
    run.bgmHandle = StartRoutine(ChangeVolumeOfBGM(false));
}

void GameManager::OnCoveredForGame() {
    engine().SetTargetFrameRate(60);
    // The lobby is hidden here, behind the closed cover, so the player does not see it vanish.
    SetActive(lobbyMap, false);
    SetActive(lobbyPlayer, false);
    TransitionTo(GameState::Game);
    const GameDifficultyData* stage = GetCurrentDifficultyData();
    if (!stage) {
        sf::Log::Error("GameManager: no stage " +
                       std::to_string(run.account->GetCurrentDifficultyDataIndex()) + " to play");
        return;
    }
    // The course's match sets its camera and uncovers the screen once its scene has started.
    run.enteringScene = stage->sceneName;
    Brindle::SceneController::AdditiveLoad(stage->sceneName, true, nullptr, nullptr, nullptr);
}

void GameManager::EnterMatch() {
    // The shared generator restarts from the match's seed, so what was drawn in the lobby or while
    // loading has no effect on the match.
    engine().random().Seed(run.matchSeed);
    // Physics steps then fall at the same moments of the match in every run, whatever the
    // frames before it were.
    engine().ResetFixedStepPhase();
    if (CameraManager* camera = run.cameraMamager.get())
        camera->ResetForMatch();
    // Comes last, so listeners that draw random numbers or use the camera find both already reset.
    onEnteringMatch.Invoke();
}

void GameManager::DestroyGame() {
    // Lifted first, as a pause sets the time scale to 0 and holds the sound; the fade and the
    // delay on the way back are to run at normal speed.
    SetPaused(false);
    const sf::Ref<GameManager> self(this);
    SceneTransitionManager::Instance()->Cover(
        [self] {
            if (GameManager* manager = self.get())
                manager->OnCoveredForLobby();
        },
        false);
}

void GameManager::RestartGame(int stage) {
    // A stage must exist and be unlocked to be restarted. With stage 3 the highest unlocked,
    // asking for 4 stores 0, which WaitForDelay reads as no restart, and the player ends up in the
    // lobby.
    const bool playable =
        GetGameDifficultyData(stage) && stage <= GetCurrentMaxDifficultyDataIndex();
    run.stageToRestart = playable ? stage : 0;
    DestroyGame();
}

void GameManager::OnCoveredForLobby() {
    engine().SetTargetFrameRate(60);
    Save();
    if (CameraManager* camera = run.cameraMamager.get())
        camera->SetMode(CameraController::CameraMode::Lobby);
    const GameDifficultyData* stage = GetCurrentDifficultyData();
    if (!stage)
        return;
    // The stage number has not changed since StartGame: this is the scene that was loaded.
    const sf::Ref<GameManager> self(this);
    // The way back continues in the callback, once the scene is unloaded, so the lobby is not
    // switched on while the course is still there.
    Brindle::SceneController::Unload(stage->sceneName, nullptr, [self] {
        if (GameManager* manager = self.get())
            manager->OnGameUnloaded();
    });
}

void GameManager::OnGameUnloaded() {
    // The course's own objects are gone with its scene; the data assets it alone used go too.
    sf::SceneManager::Of(engine()).UnloadUnusedAssets();
    SetActive(lobbyMap, true);
    SetActive(lobbyPlayer, true);
    StopBGMCoroutine();
    run.bgmHandle = StartRoutine(ChangeVolumeOfBGM(true));
    // Listeners hear of the lobby when its map and player are already active again.
    TransitionTo(GameState::Lobby);
    // The cover is still closed during these two seconds; WaitForDelay decides whether it opens on
    // the lobby.
    StartRoutine(WaitForDelay(2.0f));
}

// Finishes the return from a match after the delay: offers the bonus, then either restarts a stage
// or opens the cover.
sf::Routine GameManager::WaitForDelay(float delay) {
    co_await sf::WaitForSeconds(delay);
    UIManager* ui = uiManager.get();
    // Has to come before the restart test below, which asks whether this call has put a bonus on
    // offer.
    if (ui)
        ui->TryOpenADSBonusReward();
    // Read and cleared in one step, so a restart request is used up even when a bonus offer keeps
    // the player in the lobby.
    const int restart = std::exchange(run.stageToRestart, 0);
    const sf::Ref<GameManager> self(this);
    // Called directly on a restart, or handed to the cover to be called by it otherwise. In the
    // second case this routine may have ended, so the lambda carries its own reference to the
    // manager.
    const auto askForReview = [self] {
        GameManager* manager = self.get();
        if (!manager)
            return;
        Account& profile = *manager->run.account;
        // Asks after an even number of matches until a review is noted: at 2 and 4 plays, not at
        // 3. Zero counts as even too.
        if (profile.GetPlayCount() % 2 != 0 || profile.IsWirteReview())
            return;
        manager->run.googleManager->WriteReview(
            [self] {
                // Stored with the next save.
                if (GameManager* m = self.get())
                    m->run.account->SetWirteReview(true);
            },
            [](const std::string&) {});
    };
    // Straight on to the next match, behind the cover that is still closed, unless a bonus box
    // has just been offered: the lobby shows it, and the player starts again from there.
    if (restart > 0 && !(ui && ui->IsBonusRewardOffered())) {
        askForReview();
        // The stage number may change only now: OnCoveredForLobby needed the old one to find the
        // scene to unload.
        SetCurrentDifficultyIndex(restart);
        // Does the work of StartGame without its Cover call. PrepareGame also replaces the fade-in
        // begun by OnGameUnloaded with a fade-out.
        PrepareGame();
        OnCoveredForGame();
        co_return;
    }
    SceneTransitionManager::Instance()->Uncover(askForReview);
}

sf::Routine GameManager::ChangeVolumeOfBGM(bool isIncrease) {
    // The direction alone decides the sign, so bgmFadeSpeed works the same whether it was entered
    // as positive or negative.
    const float speed = isIncrease ? std::abs(bgmFadeSpeed) : -std::abs(bgmFadeSpeed);
    const float target = isIncrease ? run.originBGMVolume : 0.0f;
    // A fade starts from silence or from the full level, not from the current volume. At speed 0.5
    // and an original volume of 0.8 it takes about 1.6 seconds.
    float volume = isIncrease ? 0.0f : run.originBGMVolume;
    if (sf::AudioSource* music = BGM.get())
        music->volume = volume;
    while (true) {
        volume += speed * engine().deltaTime();
        // Fetched anew each frame, because the source may be destroyed while the routine waits;
        // the fade then simply ends.
        sf::AudioSource* music = BGM.get();
        if (!music)
            co_return;
        music->volume = volume;
        // A step can overshoot, so the target is written exactly: fading in to 0.8, a step from
        // 0.795 to 0.803 ends at 0.8.
        if (isIncrease ? music->volume >= target : music->volume <= target) {
            music->volume = target;
            co_return;
        }
        co_await sf::NextFrame{};
    }
}

void GameManager::StopBGMCoroutine() {
    if (run.bgmHandle)
        StopRoutine(run.bgmHandle);
    // Cleared so that the next call does not stop a routine that has already been stopped.
    run.bgmHandle = {};
}

bool GameManager::Save() {
    // The flag is set before the event is raised, so a listener that asks IsLastSaveKept gets the
    // outcome of this save.
    run.lastSaveKept = run.account->Save();
    if (!run.lastSaveKept)
        onSaveFailed.Invoke();
    return run.lastSaveKept;
}

void GameManager::Quit() {
    Save();
    engine().Quit();
}

// Makes just what is not there yet, so a database handed in through SetModelDatabase or
// SetGameDifficultyDatabase before Awake is kept.
void GameManager::CreateServices() {
    sf::Services& services = sf::Services::Of(engine());
    const sf::ServiceSettings& settings = services.settings();
    run.achievement_welcome = settings.achievement_welcome;
    if (!run.account)
        run.account = std::make_unique<Account>(services.store());
    if (!run.adsManager)
        run.adsManager =
            std::make_unique<AdsManager>(false, services.advertising(), settings.gameID);
    if (!run.googleManager)
        run.googleManager = std::make_unique<GoogleManager>(
            services.gameServices(), services.review(), settings.leaderboard_stagetable);
    if (!run.modelDatabase)
        run.modelDatabase = std::make_unique<ModelDatabase>();
    // Twenty sources are made up front; a sound that finds them all busy gets an extra one outside
    // the pool.
    if (!run.audioManager)
        run.audioManager = std::make_unique<AudioManager>(20);
    if (!run.gameDifficultyDatabase)
        run.gameDifficultyDatabase = std::make_unique<GameDifficultyDatabase>();
}

void GameManager::TransitionTo(GameState state) {
    // Set before the event, so listeners that read the state back see the new one.
    run.gameState = state;
    onChangedState.Invoke(state);
}

void GameManager::SetGameDifficultyDatabase(std::unique_ptr<GameDifficultyDatabase> database) {
    run.gameDifficultyDatabase = std::move(database);
}

void GameManager::SetModelDatabase(std::unique_ptr<ModelDatabase> database) {
    run.modelDatabase = std::move(database);
}

// ---- Profile ----------------------------------------------------------------------------------

void GameManager::AddGold(int gold) {
    run.account->AddGold(gold);
}
int GameManager::GetGold() const {
    return run.account->GetGold();
}
void GameManager::SetCurrentModel(ModelType modelType) {
    run.account->SetCurrentModel(modelType);
}
GameManager::ModelType GameManager::GetCurrentModel() const {
    return run.account->GetCurrentModel();
}
void GameManager::RegisterAvailableModel(ModelType modelType) {
    run.account->RegisterAvailableModel(modelType);
}
bool GameManager::IsAvailableModel(ModelType modelType) const {
    return run.account->IsAvailableModel(modelType);
}
GameManager::ModelType GameManager::GetAvailableModels() const {
    return run.account->GetAvailableModels();
}
void GameManager::AddPlayCount() {
    run.account->AddPlayCount();
}
int GameManager::GetPlayCount() const {
    return run.account->GetPlayCount();
}
bool GameManager::IsWirteReview() const {
    return run.account->IsWirteReview();
}
void GameManager::SetWirteReview(bool value) {
    run.account->SetWirteReview(value);
}

// ---- Catalogues -------------------------------------------------------------------------------

Model* GameManager::GetModel(ModelType modelType) const {
    return run.modelDatabase->Get(modelType);
}

const ModelDatabase::ModelMap& GameManager::GetAllModels() const {
    return run.modelDatabase->GetAll();
}

const GameDifficultyData* GameManager::GetCurrentDifficultyData() const {
    return run.gameDifficultyDatabase->Get(run.account->GetCurrentDifficultyDataIndex());
}

const GameDifficultyData* GameManager::GetGameDifficultyData(int index) const {
    return run.gameDifficultyDatabase->Get(index);
}

int GameManager::GetGameDifficultyDataCount() const {
    return run.gameDifficultyDatabase->GetCount();
}

void GameManager::SetCurrentDifficultyIndex(int index) {
    run.account->SetCurrentDifficultyDataIndex(index);
}

// Raises the highest unlocked stage and does not lower it: a smaller or equal index is ignored.
// The rest is held to the catalogue, so with 10 stages, winning the last and passing 11 leaves 10.
// The inner max keeps the clamp's bounds in order when the catalogue is empty.
void GameManager::SetCurrentMaxDifficultyDataIndex(int index) {
    if (index <= run.account->GetCurrentMaxDifficultyDataIndex())
        return;
    run.account->SetCurrentMaxDifficultyDataIndex(
        std::clamp(index, 1, std::max(1, GetGameDifficultyDataCount())));
}

int GameManager::GetCurrentMaxDifficultyDataIndex() const {
    return run.account->GetCurrentMaxDifficultyDataIndex();
}

// ---- Sounds and advertising -------------------------------------------------------------------

sf::AudioSource* GameManager::PlaySound(AudioManager::SoundType type, std::string_view name,
                                        int maxSimultaneousCount) {
    return run.audioManager->Play(type, name, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySound(AudioManager::SoundType type, std::string_view name,
                                        float pitch, float volume, int maxSimultaneousCount) {
    return run.audioManager->Play(type, name, pitch, volume, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitch(AudioManager::SoundType type,
                                                   std::string_view name, float min, float max,
                                                   int maxSimultaneousCount) {
    return run.audioManager->PlayRandomPitch(type, name, min, max, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitch(AudioManager::SoundType type,
                                                   std::string_view name, float min, float max,
                                                   float volume, int maxSimultaneousCount) {
    return run.audioManager->PlayRandomPitch(type, name, min, max, volume, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitchByGameSpeed(AudioManager::SoundType type,
                                                              const std::string& name, float min,
                                                              float max, int maxSimultaneousCount) {
    // The pitch range is passed on as given.
    return PlaySoundRandomPitch(type, name, min, max, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitchByGameSpeed(AudioManager::SoundType type,
                                                              const std::string& name, float min,
                                                              float max, float volume,
                                                              int maxSimultaneousCount) {
    return PlaySoundRandomPitch(type, name, min, max, volume, maxSimultaneousCount);
}

// Changes the mixer alone; unlike SetBGMVolume and SetEffectVolume it leaves the profile as it is.
void GameManager::SetVolume(const std::string& key, float value) {
    run.audioManager->SetVolume(key, value);
}

void GameManager::SetBGMVolume(float volume) {
    // Sets the mixer channel, while the fades change the source's own volume, so moving the slider
    // and fading do not overwrite each other.
    run.audioManager->SetVolume(Define::AudioMixerBgmVolume, volume);
    run.account->SetBGMVolume(volume);
}

void GameManager::SetGhostShown(bool shown) {
    run.ghostShown = shown;
    // Written to the store at once under its own key, without waiting for the profile's save.
    sf::Services::Of(engine()).store().SetString(GHOST_OPTION_KEY, shown ? "on" : "off");
}

void GameManager::SetOptions(const PlayerOptions& changed, bool store) {
    run.options = PlayerOptions::FromText(changed.ToText());  // held within the ranges
    // Without store the change applies to this session only, until StoreOptions writes it.
    if (store)
        StoreOptions();
    if (CameraManager* camera = run.cameraMamager.get())
        camera->SetReducedMotion(run.options.reducedMotion);
    // Listeners receive the options as held within the ranges, which may differ from what the
    // caller passed.
    onChangedOptions.Invoke(run.options);
}

void GameManager::StoreOptions() {
    sf::Services::Of(engine()).store().SetString(PlayerOptions::KEY, run.options.ToText());
}

bool GameManager::IsTutorialDue() const {
    // Both must hold, so a profile that has already played matches is not sent to the tutorial
    // even when the store has no mark of it.
    return !run.tutorialDone && run.account->GetPlayCount() == 0;
}

void GameManager::SetTutorialDone() {
    if (run.tutorialDone)
        return;
    run.tutorialDone = true;
    sf::Services::Of(engine()).store().SetString(TUTORIAL_KEY, "done");
}

bool GameManager::RecordClearTime(int stage, float seconds) {
    // The store is written just for a new best: with 42.5 s kept, 45 s returns false and writes
    // nothing, while 40 s replaces it and is stored at once.
    if (!run.bestTimes.Offer(stage, seconds))
        return false;
    sf::Services::Of(engine()).store().SetString(BestTimes::KEY, run.bestTimes.ToText());
    return true;
}

void GameManager::SetPaused(bool pause) {
    // Asking for the present state changes nothing, so DestroyGame can lift the pause without
    // knowing whether there is one.
    if (run.paused == pause)
        return;
    run.paused = pause;
    engine().SetTimeScale(pause ? 0.0f : 1.0f);
    // Sound is halted by a call of its own, next to the time scale, and both are released
    // together.
    sf::AudioSystem::Of(engine()).SetPaused(pause);
}

void GameManager::SetEffectVolume(float volume) {
    run.audioManager->SetVolume(Define::AudioMixerEffectVolume, volume);
    run.account->SetEffectVolume(volume);
}

float GameManager::GetBGMVolume() const {
    return run.account->GetBGMVolume();
}

float GameManager::GetEffectVolume() const {
    return run.account->GetEffectVolume();
}

void GameManager::ShowRewardAD(AdsManager::AdsType adsType, const std::string& adsID) {
    // The request is dropped without an event when the rewarded placement is not ready, so a
    // caller cannot count on an end event after each call.
    run.adsManager->ShowRewardAD(adsType, adsID);
}

void GameManager::AddScoreToLeaderboard(int data, std::function<void(bool)> onSuccess) {
    run.googleManager->AddScoreToLeaderboard(data, std::move(onSuccess));
}

void GameManager::ShowLeaderboard() {
    run.googleManager->ShowLeaderboard();
}

void GameManager::UnlockAchievement(const std::string& id, std::function<void(bool)> onSuccess) {
    run.googleManager->UnlockAchievement(id, std::move(onSuccess));
}
