#include "app/GameManager.h"

#include <algorithm>

#include "app/Account.h"
#include "app/Define.h"
#include "app/GoogleManager.h"
#include "match/GameDifficultyData.h"
#include "match/GameDifficultyDatabase.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"
#include "presentation/CameraManager.h"
#include "runners/Model.h"

GameManager::GameManager() = default;

// A copy is a new application object: it builds its own services when it wakes.
GameManager::GameManager(const GameManager& other) : LocalSingleton<GameManager>(other) {}

GameManager::~GameManager() = default;

void GameManager::Awake() {
    engine().SetTargetFrameRate(60);
    engine().SetKeepAwake(true);
    CreateServices();
    account->Load();
    TransitionTo(GameState::Title);
    if (CameraManager* camera = CameraManager::Instance()) {
        cameraMamager = camera;
        camera->SetMode(CameraController::CameraMode::Lobby);
    }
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

void GameManager::Save() {
    account->Save();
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

void GameManager::SetVolume(const std::string& key, float value) {
    audioManager->SetVolume(key, value);
}

void GameManager::SetBGMVolume(float volume) {
    audioManager->SetVolume(Define::AudioMixerBgmVolume, volume);
    account->SetBGMVolume(volume);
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
