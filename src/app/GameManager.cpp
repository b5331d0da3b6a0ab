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
void SetActive(const sf::Ref<sf::Node>& node, bool active) {
    if (sf::Node* n = node.get())
        n->SetActive(active);
}
}  // namespace

GameManager::GameManager() = default;

// A copy is a new application object: it builds its own services when it wakes.
GameManager::GameManager(const GameManager& other)
    : LocalSingleton<GameManager>(other),
      uiManager(other.uiManager),
      BGM(other.BGM),
      lobbyMap(other.lobbyMap),
      lobbyPlayer(other.lobbyPlayer),
      bgmFadeSpeed(other.bgmFadeSpeed) {}

GameManager::~GameManager() = default;

void GameManager::Awake() {
    engine().SetTargetFrameRate(60);
    engine().SetKeepAwake(true);
    CreateServices();
    account->Load();
    // A profile from other content (or edited) plays with what this content has.
    std::vector<ModelType> models;
    for (const auto& [type, model] : modelDatabase->GetAll())
        if (model)
            models.push_back(type);
    account->FitToContent(models, GetGameDifficultyDataCount());
    sf::KeyValueStore& store = sf::Services::Of(engine()).store();
    ghostShown = store.GetString(GHOST_OPTION_KEY, "on") != "off";
    std::string error;
    options = PlayerOptions::FromText(store.GetString(PlayerOptions::KEY, ""), &error);
    bestTimes = BestTimes::FromText(store.GetString(BestTimes::KEY, ""), &error);
    if (!error.empty())
        sf::Log::Warning("GameManager: " + error + "; the defaults stand instead");
    tutorialDone = store.GetString(TUTORIAL_KEY, "") == "done";
    TransitionTo(GameState::Title);
    // The UI manager listens to state changes from its own creation, which may come later.
    if (UIManager* ui = uiManager.get())
        ui->Open(GameState::Title);
    if (const sf::AudioSource* music = BGM.get())
        originBGMVolume = music->volume;
    if (CameraManager* camera = CameraManager::Instance()) {
        cameraMamager = camera;
        camera->SetMode(CameraController::CameraMode::Lobby);
        camera->SetReducedMotion(options.reducedMotion);
    }
    activatingListener =
        sf::SceneManager::Of(engine()).sceneActivating.AddListener([this](sf::Scene& scene) {
            if (!enteringScene.empty() && scene.name() == enteringScene) {
                enteringScene.clear();
                EnterMatch();
            }
        });
}

void GameManager::OnDestroy() {
    if (sf::SceneManager* scenes = engine().GetSystem<sf::SceneManager>())
        scenes->sceneActivating.RemoveListener(activatingListener);
    LocalSingleton<GameManager>::OnDestroy();
}

void GameManager::Start() {
    // Sign-in is tried once per run; its auth code is not used further.
    const sf::Ref<GameManager> self(this);
    googleManager->Login(
        [self](const std::string&) {
            if (GameManager* manager = self.get())
                manager->UnlockAchievement(manager->achievement_welcome, [](bool) {});
        },
        [] {});
    SetBGMVolume(account->GetBGMVolume());
    SetEffectVolume(account->GetEffectVolume());
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        Save();
}

void GameManager::OnApplicationQuit() {
    Save();
    LocalSingleton<GameManager>::OnApplicationQuit();
}

// ---- The road ---------------------------------------------------------------------------------

void GameManager::StartLobby() {
    TransitionTo(GameState::Lobby);
    SetActive(lobbyMap, true);
}

void GameManager::StartGame() {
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
    if (nextMatchSeed) {
        matchSeed = *nextMatchSeed;
        nextMatchSeed.reset();
    } else {
        // From the shared generator and the wall clock: every match of a session plays
        // differently, and a run on a clock that stands still repeats.
        sf::Random& random = engine().random();
        const uint64_t drawn = static_cast<uint64_t>(random.NextU32()) << 32 | random.NextU32();
        matchSeed = sf::Hasher().AddValue(drawn).AddValue(engine().clock().UtcNowMs()).value();
    }
    StopBGMCoroutine();
    bgmHandle = StartRoutine(ChangeVolumeOfBGM(false));
}

void GameManager::OnCoveredForGame() {
    engine().SetTargetFrameRate(60);
    SetActive(lobbyMap, false);
    SetActive(lobbyPlayer, false);
    TransitionTo(GameState::Game);
    const GameDifficultyData* stage = GetCurrentDifficultyData();
    if (!stage) {
        sf::Log::Error("GameManager: no stage " +
                       std::to_string(account->GetCurrentDifficultyDataIndex()) + " to play");
        return;
    }
    // The course's match sets its camera and uncovers the screen once its scene has started.
    enteringScene = stage->sceneName;
    Brindle::SceneController::AdditiveLoad(stage->sceneName, true, nullptr, nullptr, nullptr);
}

void GameManager::EnterMatch() {
    engine().random().Seed(matchSeed);
    // Physics steps then fall at the same moments of the match in every run, whatever the
    // frames before it were.
    engine().ResetFixedStepPhase();
    if (CameraManager* camera = cameraMamager.get())
        camera->ResetForMatch();
    onEnteringMatch.Invoke();
}

void GameManager::DestroyGame() {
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
    const bool playable =
        GetGameDifficultyData(stage) && stage <= GetCurrentMaxDifficultyDataIndex();
    stageToRestart = playable ? stage : 0;
    DestroyGame();
}

void GameManager::OnCoveredForLobby() {
    engine().SetTargetFrameRate(60);
    Save();
    if (CameraManager* camera = cameraMamager.get())
        camera->SetMode(CameraController::CameraMode::Lobby);
    const GameDifficultyData* stage = GetCurrentDifficultyData();
    if (!stage)
        return;
    // The stage number has not changed since StartGame: this is the scene that was loaded.
    const sf::Ref<GameManager> self(this);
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
    bgmHandle = StartRoutine(ChangeVolumeOfBGM(true));
    TransitionTo(GameState::Lobby);
    StartRoutine(WaitForDelay(2.0f));
}

sf::Routine GameManager::WaitForDelay(float delay) {
    co_await sf::WaitForSeconds(delay);
    UIManager* ui = uiManager.get();
    if (ui)
        ui->TryOpenADSBonusReward();
    const int restart = std::exchange(stageToRestart, 0);
    const sf::Ref<GameManager> self(this);
    const auto askForReview = [self] {
        GameManager* manager = self.get();
        if (!manager)
            return;
        Account& profile = *manager->account;
        if (profile.GetPlayCount() % 2 != 0 || profile.IsWirteReview())
            return;
        manager->googleManager->WriteReview(
            [self] {
                // Stored with the next save.
                if (GameManager* m = self.get())
                    m->account->SetWirteReview(true);
            },
            [](const std::string&) {});
    };
    // Straight on to the next match, behind the cover that is still closed, unless a bonus box
    // has just been offered: the lobby shows it, and the player starts again from there.
    if (restart > 0 && !(ui && ui->IsBonusRewardOffered())) {
        askForReview();
        SetCurrentDifficultyIndex(restart);
        PrepareGame();
        OnCoveredForGame();
        co_return;
    }
    SceneTransitionManager::Instance()->Uncover(askForReview);
}

sf::Routine GameManager::ChangeVolumeOfBGM(bool isIncrease) {
    const float speed = isIncrease ? std::abs(bgmFadeSpeed) : -std::abs(bgmFadeSpeed);
    const float target = isIncrease ? originBGMVolume : 0.0f;
    float volume = isIncrease ? 0.0f : originBGMVolume;
    if (sf::AudioSource* music = BGM.get())
        music->volume = volume;
    while (true) {
        volume += speed * engine().deltaTime();
        sf::AudioSource* music = BGM.get();
        if (!music)
            co_return;
        music->volume = volume;
        if (isIncrease ? music->volume >= target : music->volume <= target) {
            music->volume = target;
            co_return;
        }
        co_await sf::NextFrame{};
    }
}

void GameManager::StopBGMCoroutine() {
    if (bgmHandle)
        StopRoutine(bgmHandle);
    bgmHandle = {};
}

bool GameManager::Save() {
    lastSaveKept = account->Save();
    if (!lastSaveKept)
        onSaveFailed.Invoke();
    return lastSaveKept;
}

void GameManager::Quit() {
    Save();
    engine().Quit();
}

void GameManager::CreateServices() {
    sf::Services& services = sf::Services::Of(engine());
    const sf::ServiceSettings& settings = services.settings();
    achievement_welcome = settings.achievement_welcome;
    if (!account)
        account = std::make_unique<Account>(services.store());
    if (!adsManager)
        adsManager = std::make_unique<AdsManager>(false, services.advertising(), settings.gameID);
    if (!googleManager)
        googleManager = std::make_unique<GoogleManager>(services.gameServices(), services.review(),
                                                        settings.leaderboard_stagetable);
    if (!modelDatabase)
        modelDatabase = std::make_unique<ModelDatabase>();
    if (!audioManager)
        audioManager = std::make_unique<AudioManager>(20);
    if (!gameDifficultyDatabase)
        gameDifficultyDatabase = std::make_unique<GameDifficultyDatabase>();
}

void GameManager::TransitionTo(GameState state) {
    gameState = state;
    onChangedState.Invoke(state);
}

void GameManager::SetGameDifficultyDatabase(std::unique_ptr<GameDifficultyDatabase> database) {
    gameDifficultyDatabase = std::move(database);
}

void GameManager::SetModelDatabase(std::unique_ptr<ModelDatabase> database) {
    modelDatabase = std::move(database);
}

// ---- Profile ----------------------------------------------------------------------------------

void GameManager::AddGold(int gold) {
    account->AddGold(gold);
}
int GameManager::GetGold() const {
    return account->GetGold();
}
void GameManager::SetCurrentModel(ModelType modelType) {
    account->SetCurrentModel(modelType);
}
GameManager::ModelType GameManager::GetCurrentModel() const {
    return account->GetCurrentModel();
}
void GameManager::RegisterAvailableModel(ModelType modelType) {
    account->RegisterAvailableModel(modelType);
}
bool GameManager::IsAvailableModel(ModelType modelType) const {
    return account->IsAvailableModel(modelType);
}
GameManager::ModelType GameManager::GetAvailableModels() const {
    return account->GetAvailableModels();
}
void GameManager::AddPlayCount() {
    account->AddPlayCount();
}
int GameManager::GetPlayCount() const {
    return account->GetPlayCount();
}
bool GameManager::IsWirteReview() const {
    return account->IsWirteReview();
}
void GameManager::SetWirteReview(bool value) {
    account->SetWirteReview(value);
}

// ---- Catalogues -------------------------------------------------------------------------------

Model* GameManager::GetModel(ModelType modelType) const {
    return modelDatabase->Get(modelType);
}

const ModelDatabase::ModelMap& GameManager::GetAllModels() const {
    return modelDatabase->GetAll();
}

const GameDifficultyData* GameManager::GetCurrentDifficultyData() const {
    return gameDifficultyDatabase->Get(account->GetCurrentDifficultyDataIndex());
}

const GameDifficultyData* GameManager::GetGameDifficultyData(int index) const {
    return gameDifficultyDatabase->Get(index);
}

int GameManager::GetGameDifficultyDataCount() const {
    return gameDifficultyDatabase->GetCount();
}

void GameManager::SetCurrentDifficultyIndex(int index) {
    account->SetCurrentDifficultyDataIndex(index);
}

void GameManager::SetCurrentMaxDifficultyDataIndex(int index) {
    if (index <= account->GetCurrentMaxDifficultyDataIndex())
        return;
    account->SetCurrentMaxDifficultyDataIndex(
        std::clamp(index, 1, std::max(1, GetGameDifficultyDataCount())));
}

int GameManager::GetCurrentMaxDifficultyDataIndex() const {
    return account->GetCurrentMaxDifficultyDataIndex();
}

// ---- Sounds and advertising -------------------------------------------------------------------

sf::AudioSource* GameManager::PlaySound(AudioManager::SoundType type, std::string_view name,
                                        int maxSimultaneousCount) {
    return audioManager->Play(type, name, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySound(AudioManager::SoundType type, std::string_view name,
                                        float pitch, float volume, int maxSimultaneousCount) {
    return audioManager->Play(type, name, pitch, volume, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitch(AudioManager::SoundType type,
                                                   std::string_view name, float min, float max,
                                                   int maxSimultaneousCount) {
    return audioManager->PlayRandomPitch(type, name, min, max, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitch(AudioManager::SoundType type,
                                                   std::string_view name, float min, float max,
                                                   float volume, int maxSimultaneousCount) {
    return audioManager->PlayRandomPitch(type, name, min, max, volume, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitchByGameSpeed(AudioManager::SoundType type,
                                                              const std::string& name, float min,
                                                              float max, int maxSimultaneousCount) {
    return PlaySoundRandomPitch(type, name, min, max, maxSimultaneousCount);
}

sf::AudioSource* GameManager::PlaySoundRandomPitchByGameSpeed(AudioManager::SoundType type,
                                                              const std::string& name, float min,
                                                              float max, float volume,
                                                              int maxSimultaneousCount) {
    return PlaySoundRandomPitch(type, name, min, max, volume, maxSimultaneousCount);
}

void GameManager::SetVolume(const std::string& key, float value) {
    audioManager->SetVolume(key, value);
}

void GameManager::SetBGMVolume(float volume) {
    audioManager->SetVolume(Define::AudioMixerBgmVolume, volume);
    account->SetBGMVolume(volume);
}

void GameManager::SetGhostShown(bool shown) {
    ghostShown = shown;
    sf::Services::Of(engine()).store().SetString(GHOST_OPTION_KEY, shown ? "on" : "off");
}

void GameManager::SetOptions(const PlayerOptions& changed, bool store) {
    options = PlayerOptions::FromText(changed.ToText());  // held within the ranges
    if (store)
        StoreOptions();
    if (CameraManager* camera = cameraMamager.get())
        camera->SetReducedMotion(options.reducedMotion);
    onChangedOptions.Invoke(options);
}

void GameManager::StoreOptions() {
    sf::Services::Of(engine()).store().SetString(PlayerOptions::KEY, options.ToText());
}

bool GameManager::IsTutorialDue() const {
    return !tutorialDone && account->GetPlayCount() == 0;
}

void GameManager::SetTutorialDone() {
    if (tutorialDone)
        return;
    tutorialDone = true;
    sf::Services::Of(engine()).store().SetString(TUTORIAL_KEY, "done");
}

bool GameManager::RecordClearTime(int stage, float seconds) {
    if (!bestTimes.Offer(stage, seconds))
        return false;
    sf::Services::Of(engine()).store().SetString(BestTimes::KEY, bestTimes.ToText());
    return true;
}

void GameManager::SetPaused(bool pause) {
    if (paused == pause)
        return;
    paused = pause;
    engine().SetTimeScale(pause ? 0.0f : 1.0f);
    sf::AudioSystem::Of(engine()).SetPaused(pause);
}

void GameManager::SetEffectVolume(float volume) {
    audioManager->SetVolume(Define::AudioMixerEffectVolume, volume);
    account->SetEffectVolume(volume);
}

float GameManager::GetBGMVolume() const {
    return account->GetBGMVolume();
}

float GameManager::GetEffectVolume() const {
    return account->GetEffectVolume();
}

void GameManager::ShowRewardAD(AdsManager::AdsType adsType, const std::string& adsID) {
    adsManager->ShowRewardAD(adsType, adsID);
}

void GameManager::AddScoreToLeaderboard(int data, std::function<void(bool)> onSuccess) {
    googleManager->AddScoreToLeaderboard(data, std::move(onSuccess));
}

void GameManager::ShowLeaderboard() {
    googleManager->ShowLeaderboard();
}

void GameManager::UnlockAchievement(const std::string& id, std::function<void(bool)> onSuccess) {
    googleManager->UnlockAchievement(id, std::move(onSuccess));
}
