#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/AdsManager.h"
#include "app/AudioManager.h"
#include "framework/LocalSingleton.h"
#include "platform/core/Event.h"
#include "runners/ModelDatabase.h"

class Account;
class CameraManager;
class GoogleManager;
class GameDifficultyData;
class GameDifficultyDatabase;
class Model;

/// The application object: owns the long-lived services (profile, advertising, game services,
/// model and stage catalogues, sounds) and is the one façade through which the match, the
/// runners and the screens reach them. It stands on the world's platform services
/// (sf::Services): with none installed it installs them in memory, so nothing is stored.
/// The profile is saved on pause, on quit, in Save() and Quit().
class GameManager : public Brindle::LocalSingleton<GameManager> {
public:
    SF_COMPONENT(GameManager)

    enum class GameState : int32_t { Title = 0, Lobby = 1, Game = 2 };
    using GameStateEvent = sf::Event<GameState>;
    using ModelType = ModelDatabase::ModelType;

    static constexpr int ADS_CYCLE = 3;  ///< an interstitial after every third finished match
    static constexpr int ADS_LOBBYGOLD_GOLD_VALUE = 100;
    static constexpr int ADS_LOBBY_BONUS_GOLD_VALUE = 200;
    static constexpr float ADS_BONUS_CHANCE = 35.0f;       ///< percent
    static constexpr float ADS_BONUS_TIME_LIMIT = 120.0f;  ///< seconds

    GameStateEvent onChangedState;

    GameManager();
    GameManager(const GameManager& other);
    ~GameManager() override;

    void Awake() override;
    /// Before the first frame: signs in to the game services and applies the stored volumes.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Saves the profile now.
    void Save();
    /// Saves the profile, then closes the application.
    void Quit();

    // Profile.
    void AddGold(int gold);
    int GetGold() const;
    void SetCurrentModel(ModelType modelType);
    ModelType GetCurrentModel() const;
    void RegisterAvailableModel(ModelType modelType);
    bool IsAvailableModel(ModelType modelType) const;
    ModelType GetAvailableModels() const;
    void AddPlayCount();
    int GetPlayCount() const;
    bool IsWirteReview() const;
    void SetWirteReview(bool value);

    // Catalogues.
    Model* GetModel(ModelType modelType) const;
    const ModelDatabase::ModelMap& GetAllModels() const;
    const GameDifficultyData* GetCurrentDifficultyData() const;
    const GameDifficultyData* GetGameDifficultyData(int index) const;
    int GetGameDifficultyDataCount() const;
    void SetCurrentDifficultyIndex(int index);
    /// Raises the highest unlocked stage, clamped to the stages there are; never lowers it.
    void SetCurrentMaxDifficultyDataIndex(int index);
    int GetCurrentMaxDifficultyDataIndex() const;

    // Volumes: the mixer's and the profile's (not saved at once).
    void SetBGMVolume(float volume);
    void SetEffectVolume(float volume);
    float GetBGMVolume() const;
    float GetEffectVolume() const;

    // Sounds.
    // Each returns the source that plays, or null (see AudioManager::Play).
    sf::AudioSource* PlaySound(AudioManager::SoundType type, std::string_view name,
                               int maxSimultaneousCount);
    sf::AudioSource* PlaySound(AudioManager::SoundType type, std::string_view name, float pitch,
                               float volume, int maxSimultaneousCount);
    sf::AudioSource* PlaySoundRandomPitch(AudioManager::SoundType type, std::string_view name,
                                          float min, float max, int maxSimultaneousCount);
    sf::AudioSource* PlaySoundRandomPitch(AudioManager::SoundType type, std::string_view name,
                                          float min, float max, float volume,
                                          int maxSimultaneousCount);
    void SetVolume(const std::string& key, float value);

    // Advertising and game services.
    void ShowRewardAD(AdsManager::AdsType adsType, const std::string& adsID);
    void AddScoreToLeaderboard(int data, std::function<void(bool)> onSuccess);
    void ShowLeaderboard();
    void UnlockAchievement(const std::string& id, std::function<void(bool)> onSuccess);

    GameState GetGameState() const { return gameState; }

    // The services, for the screens and for tests.
    Account& GetAccount() const { return *account; }
    AudioManager& GetAudioManager() const { return *audioManager; }
    AdsManager& GetAdsManager() const { return *adsManager; }
    GoogleManager& GetGoogleManager() const { return *googleManager; }
    /// Replaces the stage catalogue (a headless run or a test that brings its own stages).
    void SetGameDifficultyDatabase(std::unique_ptr<GameDifficultyDatabase> database);
    /// Replaces the model catalogue.
    void SetModelDatabase(std::unique_ptr<ModelDatabase> database);

private:
    void TransitionTo(GameState state);
    void CreateServices();

    std::unique_ptr<Account> account;
    std::unique_ptr<AdsManager> adsManager;
    std::unique_ptr<GoogleManager> googleManager;
    std::unique_ptr<ModelDatabase> modelDatabase;
    std::unique_ptr<AudioManager> audioManager;
    std::unique_ptr<GameDifficultyDatabase> gameDifficultyDatabase;
    GameState gameState = GameState::Title;
    sf::Ref<CameraManager> cameraMamager;
    /// The game-services id of the welcome achievement (a setting).
    std::string achievement_welcome;
};
