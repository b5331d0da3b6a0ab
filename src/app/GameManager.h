#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AdsManager.h"
#include "app/AudioManager.h"
#include "app/BestTimes.h"
#include "app/PlayerOptions.h"
#include "framework/LocalSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "runners/ModelDatabase.h"

namespace sf {
class AudioSource;
class Node;
}  // namespace sf

class Account;
class UIManager;
class CameraManager;
class GoogleManager;
class GameDifficultyData;
class GameDifficultyDatabase;
class Model;

/// The application object of the main scene: owns the long-lived services (profile,
/// advertising, game services, model and stage catalogues, sounds), keeps the application state
/// (title, lobby, game) and runs the road between them, each scene change behind the transition
/// cover: the lobby, a match in the stage's course scene loaded on top of the main scene, and
/// back. It is the one façade through which the match, the runners and the screens reach the
/// services. It stands on the world's platform services (sf::Services): with none installed
/// it installs them in memory, so nothing is stored. The profile is saved on pause, on quit,
/// in Save() and Quit(), and while the screen is covered on the way back from a match.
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

    sf::FreshOnCopy<GameStateEvent> onChangedState;
    /// Raised when a match's course is about to come in, its objects not yet awake, once the
    /// match's start is set: the shared random generator seeded with the match's seed, the
    /// fixed-step phase at 0, the camera rig at rest. From here on a match plays the same
    /// whatever came before it (the replays start here).
    sf::FreshOnCopy<sf::Event<>> onEnteringMatch;

    /// The screen switcher (scene data).
    sf::Ref<UIManager> uiManager;
    /// The lobby and title music: its clip and looping are scene data; only its volume changes.
    sf::Ref<sf::AudioSource> BGM;
    /// The lobby scenery, hidden during a match.
    sf::Ref<sf::Node> lobbyMap;
    /// The lobby's display stand, hidden during a match.
    sf::Ref<sf::Node> lobbyPlayer;
    /// Music fade speed in volume per second (a full fade from 1 takes 1.25 s).
    float bgmFadeSpeed = 0.8f;

    GameManager();
    /// The default copy, made where the services are whole types: a copy is a new application
    /// object, which builds its own services when it wakes.
    GameManager(const GameManager& other);
    ~GameManager() override;

    void Awake() override;
    void OnDestroy() override;
    /// Before the first frame: signs in to the game services and applies the stored volumes.
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// Leaves the title for the lobby.
    void StartLobby();
    /// Starts a match in the profile's current stage: the match's seed is drawn (or taken from
    /// SetNextMatchSeed), the music fades out, the cover closes, the state becomes Game and the
    /// stage's course scene loads on top of the main scene (the match uncovers the screen
    /// itself).
    void StartGame();
    /// The next StartGame plays with this seed instead of drawing one (a run given a seed, a
    /// replay).
    void SetNextMatchSeed(uint64_t seed) { run.nextMatchSeed = seed; }
    /// The seed of the match started last (0 before the first).
    uint64_t GetMatchSeed() const { return run.matchSeed; }
    /// Ends the match: the cover closes, the profile is saved, the course scene is unloaded
    /// with everything in it, the music fades in, the state becomes Lobby, and 2 s later the
    /// bonus box may be offered before the cover opens.
    void DestroyGame();
    /// Leaves the match down the road DestroyGame takes (the cover, the save, back to the lobby,
    /// the bonus box's draw, the review at its play counts) and starts a match of `stage` from
    /// there as the stage panel's start does. When the bonus box is offered on the way, the
    /// lobby shows it and the player starts again by hand. An unknown or locked stage only
    /// leaves the match.
    void RestartGame(int stage);
    /// The stage RestartGame starts once back in the lobby; 0 when none.
    int GetStageToRestart() const { return run.stageToRestart; }
    /// Saves the profile now. False when it could not be kept (onSaveFailed is raised); the
    /// game plays on with the profile it has, and the record stored before stays.
    bool Save();
    /// Saves the profile, then closes the application.
    void Quit();
    /// Raised after each save that could not be kept.
    sf::FreshOnCopy<sf::Event<>> onSaveFailed;
    /// Whether the last save was kept (true before the first).
    bool IsLastSaveKept() const { return run.lastSaveKept; }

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

    /// The store key of the ghost option, beside the profile's record: "on" or "off".
    static constexpr const char* GHOST_OPTION_KEY = "option_ghost";
    /// Whether a windowed match shows the ghost of the stage's fastest clear (on unless turned
    /// off).
    bool IsGhostShown() const { return run.ghostShown; }
    /// Changes the ghost option and stores it at once.
    void SetGhostShown(bool shown);

    /// The player's control options (left-handed, joystick and buttons, reduced motion,
    /// vibration), read from the store when the application object wakes.
    const PlayerOptions& GetOptions() const { return run.options; }
    /// Changes the options and, unless told not to (a slider being dragged), stores them at
    /// once; raises onChangedOptions.
    void SetOptions(const PlayerOptions& changed, bool store = true);
    /// Stores the options as they stand.
    void StoreOptions();
    sf::Event<const PlayerOptions&> onChangedOptions;

    /// The store key of the first match's tutorial, "done" once it has been seen or skipped.
    static constexpr const char* TUTORIAL_KEY = "tutorial";
    /// Whether the next match shows the tutorial: a new profile's first match, until it has
    /// been seen or skipped.
    bool IsTutorialDue() const;
    /// The tutorial has been seen (or skipped): stored at once.
    void SetTutorialDone();

    /// The player's fastest clear of a stage, race seconds; negative when never cleared.
    float GetBestTime(int stage) const { return run.bestTimes.Get(stage); }
    /// A clear of `stage` in `seconds`: kept (and stored at once) when it is the stage's best.
    /// True when it is.
    bool RecordClearTime(int stage, float seconds);

    /// Stops the match's time (the back key's pause) or lets it run again; the music of the
    /// race holds with it. Leaving the match ends a pause.
    void SetPaused(bool paused);
    bool IsPaused() const { return run.paused; }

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
    /// The same as PlaySoundRandomPitch: the game speed is not consulted.
    sf::AudioSource* PlaySoundRandomPitchByGameSpeed(AudioManager::SoundType type,
                                                     const std::string& name, float min, float max,
                                                     int maxSimultaneousCount);
    sf::AudioSource* PlaySoundRandomPitchByGameSpeed(AudioManager::SoundType type,
                                                     const std::string& name, float min, float max,
                                                     float volume, int maxSimultaneousCount);
    void SetVolume(const std::string& key, float value);

    // Advertising and game services.
    void ShowRewardAD(AdsManager::AdsType adsType, const std::string& adsID);
    void AddScoreToLeaderboard(int data, std::function<void(bool)> onSuccess);
    void ShowLeaderboard();
    void UnlockAchievement(const std::string& id, std::function<void(bool)> onSuccess);

    GameState GetGameState() const { return run.gameState; }
    /// The music's authored volume, read on creation: where a fade-in ends.
    float GetOriginBGMVolume() const { return run.originBGMVolume; }
    bool IsBGMFading() const { return IsRoutineRunning(run.bgmHandle); }

    // The services, for the screens and for tests.
    Account& GetAccount() const { return *run.account; }
    AudioManager& GetAudioManager() const { return *run.audioManager; }
    AdsManager& GetAdsManager() const { return *run.adsManager; }
    GoogleManager& GetGoogleManager() const { return *run.googleManager; }
    /// Replaces the stage catalogue (a headless run or a test that brings its own stages).
    void SetGameDifficultyDatabase(std::unique_ptr<GameDifficultyDatabase> database);
    /// Replaces the model catalogue.
    void SetModelDatabase(std::unique_ptr<ModelDatabase> database);

private:
    void TransitionTo(GameState state);
    void CreateServices();
    /// What StartGame does before the cover closes: the match's seed and the music's fade.
    void PrepareGame();
    void OnCoveredForGame();
    /// The course of the match is about to wake: sets the match's start (see onEnteringMatch).
    void EnterMatch();
    void OnCoveredForLobby();
    void OnGameUnloaded();
    /// Waits `delay` seconds behind the cover, offers the bonus box, uncovers, then asks for a
    /// review at an even play count until one has been launched.
    sf::Routine WaitForDelay(float delay);
    /// The music fade, always over the whole range: 0 to the authored volume, or back.
    sf::Routine ChangeVolumeOfBGM(bool isIncrease);
    void StopBGMCoroutine();

    /// What the application object builds and keeps while it runs; a copy starts with none.
    struct Run {
        std::unique_ptr<Account> account;
        std::unique_ptr<AdsManager> adsManager;
        std::unique_ptr<GoogleManager> googleManager;
        std::unique_ptr<ModelDatabase> modelDatabase;
        std::unique_ptr<AudioManager> audioManager;
        std::unique_ptr<GameDifficultyDatabase> gameDifficultyDatabase;
        GameState gameState = GameState::Title;
        sf::Ref<CameraManager> cameraMamager;
        float originBGMVolume = 1.0f;
        sf::RoutineHandle bgmHandle;
        /// The game-services id of the welcome achievement (a setting).
        std::string achievement_welcome;
        bool ghostShown = true;
        PlayerOptions options;
        BestTimes bestTimes;
        bool tutorialDone = false;
        bool paused = false;
        int stageToRestart = 0;
        bool lastSaveKept = true;
        uint64_t matchSeed = 0;
        std::optional<uint64_t> nextMatchSeed;
        /// The course scene on its way in, until it wakes.
        std::string enteringScene;
        sf::ListenerId activatingListener = 0;
    };
    sf::FreshOnCopy<Run> run;
};
