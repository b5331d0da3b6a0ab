#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "match/Events.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "toolkit/VTXGrid.h"

namespace sf {
class AudioSource;
}
class ActorManager;
class Actor;
class BattleManager;
class Dragon;
class EnemyManager;
class GameDifficultyData;
class GameManager;
class Goal;
class Player;
class StartLine;
class UIGame;

/// Runs one match, from the moment the course scene shows until the player's runner reaches
/// the goal (won) or dies or runs out of time (lost). Owns the roster, the AI runner list and
/// the turn timer, walks the match through its states in one routine, and tells everybody else
/// what happens through its events.
class Ingame : public sf::Component {
public:
    SF_COMPONENT(Ingame)

    enum class GameState : int32_t {
        GameReady = 0,         ///< runners are being spawned
        GameStart = 1,         ///< the countdown runs behind the start wall
        StartGreenLight = 2,   ///< a song is due or playing
        FinishGreenLight = 3,  ///< never entered
        StartRedLight = 4,     ///< the dragon's turn is due or running
        FinishRedLight = 5,    ///< never entered
        GameOver = 6,          ///< lost; final
        GameClear = 7,         ///< won; final
    };

    /// Why the match ended: the one place every screen and report reads it from.
    enum class ResultCause : int32_t {
        None = 0,       ///< still running
        Goal = 1,       ///< won: the player's runner reached the goal
        Burnt = 2,      ///< lost: the player's runner was killed (the dragon's fire)
        OutOfTime = 3,  ///< lost: the stage's clock ran out
    };

    static constexpr float WAITING_ROOM_TIME = 5.0f;  ///< seconds of countdown

    // Listened to in code by the screens and the match's watchers; a copy has no listeners.
    sf::FreshOnCopy<sf::Event<>> onGameReady;
    sf::FreshOnCopy<sf::Event<>> onGameStart;
    sf::FreshOnCopy<FloatEvent> onChangedDangerGauge;
    sf::FreshOnCopy<sf::Event<>> onStartGreenLight;
    sf::FreshOnCopy<sf::Event<>> onStartRedLight;
    sf::FreshOnCopy<sf::Event<>> onGameOver;
    sf::FreshOnCopy<sf::Event<>> onGameClear;
    sf::FreshOnCopy<IntEvent> onChangedActors;

    // Scene references.
    sf::Ref<Veltrix::VTXGrid> startGrid;  ///< its node carries the StartLine too
    sf::Ref<Goal> goal;
    sf::Ref<sf::AudioSource> dangerSong;
    sf::Ref<Dragon> dragon;
    sf::Ref<UIGame> uiGame;
    sf::Ref<Player> player;

    Ingame();
    /// The default copy, made where the match's working objects are whole types.
    Ingame(const Ingame& other);
    ~Ingame() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Player* GetPlayer() const;
    UIGame* GetUIGame() const;
    /// Placed runners that have not died (those at the goal included).
    int GetSurvivorCount() const;
    /// Runners still waiting to be placed.
    int GetActorSpawnCount() const;
    bool IsState(GameState state) const { return run.currentState == state; }
    GameState GetState() const { return run.currentState; }
    /// Ends the match as lost because the time ran out, unless it has already ended.
    void GameOver();
    /// Why the match ended; None while it runs.
    ResultCause GetResultCause() const { return run.resultCause; }
    /// Whether the start signal has been given (the countdown is over).
    bool IsRaceStarted() const { return run.raceStartTime >= 0.0; }
    /// Seconds of game time from the start signal to the end of the race (the goal, the fire
    /// or the clock), or to now while it runs; 0 before the start.
    double GetRaceTime() const;
    /// How far along the course a position is: 0 on the start line, 1 at the goal's near edge
    /// (clamped to 0..1).
    float GetCourseProgress(const glm::vec3& position) const;

    ActorManager* GetActorManager() const { return run.actorManager.get(); }
    EnemyManager* GetEnemyManager() const { return run.enemyManager.get(); }
    BattleManager* GetBattleManager() const { return run.battleManager.get(); }

protected:
    /// Drives the states: runs the routine of the current state to its end, waits a frame,
    /// and repeats for as long as the scene lives.
    virtual sf::Routine GameLoop();

    /// What the match builds and runs from its Awake; a copy has not started.
    struct Run {
        std::unique_ptr<ActorManager> actorManager;
        std::unique_ptr<EnemyManager> enemyManager;
        std::unique_ptr<BattleManager> battleManager;
        sf::RoutineHandle battleHandle;
        sf::Ref<sf::Node> startWall;
        GameState currentState = GameState::GameReady;
        ResultCause resultCause = ResultCause::None;
        /// Game times of the start signal and of the end of the race; -1 until then.
        double raceStartTime = -1.0;
        double raceEndTime = -1.0;
        sf::Ref<GameManager> gameManager;
        const GameDifficultyData* currentDifficultyData = nullptr;
        sf::ListenerId goalListener = 0;
        sf::ListenerId deathListener = 0;
    };
    sf::FreshOnCopy<Run> run;

private:
    /// Seconds between the end of the match and its result event.
    static constexpr float RESULT_DELAY = 1.5f;

    sf::Routine OnGameReady();
    sf::Routine OnGameStart();
    sf::Routine OnStartGreenLight();
    sf::Routine OnStartRedLight();
    sf::Routine OnGameOver();
    sf::Routine OnGameClear();

    bool IsFinished() const;
    /// The next state at the end of a phase; a finished match keeps its result.
    void SetNextState(GameState state);
    void OnGoal();
    /// Ends the match as lost for `cause`, unless it has already ended.
    void EndAsLost(ResultCause cause);
    void StopBattle();
    void ShowCycleAdvertisement();
};
