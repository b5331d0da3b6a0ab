/*
 * Runs one match as a chain of coroutine phases: GameLoop plays the phase held in
 * `run.currentState`, and the phase names its successor through SetNextState. After the ready
 * phase and the countdown, green and red light alternate until the player reaches the goal, dies
 * or runs out of time. An ending writes the state directly and starts its own result routine
 * beside the loop. From then on SetNextState is ignored, so a phase that is still finishing cannot
 * revive the match.
 */
#include "match/Ingame.h"

#include <algorithm>

#include "app/GameManager.h"
#include "match/ActorManager.h"
#include "match/BattleManager.h"
#include "match/Dragon.h"
#include "match/EnemyManager.h"
#include "match/GameDifficultyData.h"
#include "match/Goal.h"
#include "match/StartLine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "presentation/CameraManager.h"
#include "presentation/SceneTransitionManager.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIGame.h"

using CameraMode = CameraController::CameraMode;

Ingame::Ingame() = default;
Ingame::Ingame(const Ingame& other) = default;

Ingame::~Ingame() {
    // The routines refer to the working objects: end them first.
    StopAllRoutines();
}

void Ingame::Awake() {
    run.gameManager = GameManager::Instance();
    run.currentDifficultyData = run.gameManager->GetCurrentDifficultyData();

    StartLine* startLine = startGrid->node()->GetComponent<StartLine>();
    if (sf::Collider* wall = startLine->startWall.get())
        run.startWall = wall->node();

    const std::string sceneName = node()->scene() ? node()->scene()->name() : std::string();
    // Built in order of need: the enemy manager takes the roster, and the battle manager takes
    // both.
    run.actorManager =
        std::make_unique<ActorManager>(this, startGrid.get(), startLine, goal.get(), sceneName);
    run.enemyManager = std::make_unique<EnemyManager>(run.actorManager.get(), sceneName);
    run.battleManager = std::make_unique<BattleManager>(
        run.actorManager.get(), run.enemyManager.get(), dangerSong.get(), dragon.get());

    // The listeners capture a plain `this`, so their handles are kept for OnDestroy to remove them
    // from the player.
    run.goalListener = player->onGoal.AddListener([this] { OnGoal(); });
    run.deathListener =
        player->ondeath.AddListener([this](Actor*) { EndAsLost(ResultCause::Burnt); });

    // The player is registered before the AI runners.
    run.actorManager->RegisterSpawnList(player.get(), run.gameManager->GetCurrentModel());
    run.enemyManager->RegisterEnemies(*run.currentDifficultyData);

    run.battleManager->onChangedDangerGauge.AddListener(
        [this](float value) { onChangedDangerGauge.Invoke(value); });
    run.actorManager->onChangedActors.AddListener(
        [this](int count) { onChangedActors.Invoke(count); });
}

void Ingame::Start() {
    if (CameraManager* camera = CameraManager::Instance())
        camera->SetMode(CameraMode::GameReady);
    // The loop starts from the callback, so no phase runs before the scene is uncovered. The
    // handle is checked because this object may be destroyed before then.
    SceneTransitionManager::Instance()->Uncover([self = sf::Ref<Ingame>(this)] {
        if (Ingame* ingame = self.get())
            ingame->StartRoutine(ingame->GameLoop());
    });
}

void Ingame::OnDestroy() {
    StopAllRoutines();
    // The player may already have been destroyed, and then there is nothing to unsubscribe from.
    if (Player* p = player.get()) {
        p->onGoal.RemoveListener(run.goalListener);
        p->ondeath.RemoveListener(run.deathListener);
    }
}

Player* Ingame::GetPlayer() const {
    return player.get();
}

UIGame* Ingame::GetUIGame() const {
    return uiGame.get();
}

int Ingame::GetSurvivorCount() const {
    return run.actorManager->GetActorCount();
}

int Ingame::GetActorSpawnCount() const {
    return run.actorManager->GetSpawnCount();
}

double Ingame::GetRaceTime() const {
    // A negative time means not set. A match lost before the start therefore reports 0, a running
    // one counts up, and one that ran from 12 to 47.5 stays at 35.5.
    if (run.raceStartTime < 0.0)
        return 0.0;
    return (run.raceEndTime >= 0.0 ? run.raceEndTime : engine().time()) - run.raceStartTime;
}

float Ingame::GetCourseProgress(const glm::vec3& position) const {
    const Goal* g = goal.get();
    const Veltrix::VTXGrid* grid = startGrid.get();
    if (!g || !grid)
        return 0.0f;
    const float start = grid->node()->position().z;
    // Progress ends at the near edge of the goal, not its centre. With the grid at z 0 and a goal
    // of height 10 centred at 105, the end is 100, so z 25 gives 0.25.
    const float end = g->node()->position().z - g->height * 0.5f;
    // A goal that does not lie ahead of the grid leaves no length to divide by, so progress jumps
    // from 0 to 1 at the edge.
    if (end <= start)
        return position.z >= end ? 1.0f : 0.0f;
    return std::clamp((position.z - start) / (end - start), 0.0f, 1.0f);
}

bool Ingame::IsFinished() const {
    return run.currentState == GameState::GameOver || run.currentState == GameState::GameClear;
}

void Ingame::SetNextState(GameState state) {
    if (!IsFinished())
        run.currentState = state;
}

// ---- The loop and its phases ------------------------------------------------------------------

sf::Routine Ingame::GameLoop() {
    while (true) {
        switch (run.currentState) {
            case GameState::GameReady:
                co_await OnGameReady();
                break;
            case GameState::GameStart:
                co_await OnGameStart();
                break;
            case GameState::StartGreenLight:
                co_await OnStartGreenLight();
                break;
            case GameState::StartRedLight:
                co_await OnStartRedLight();
                break;
            default:
                break;
        }
        // Waiting a frame after every pass also keeps the loop from spinning without end once the
        // match is over, when the switch has nothing left to await.
        co_await sf::NextFrame{};
    }
}

sf::Routine Ingame::OnGameReady() {
    onGameReady.Invoke();
    co_await sf::WaitForSeconds(1.5f);
    // The loop stays in this phase until spawning has finished, and only then is the player's
    // model read for the camera.
    co_await run.actorManager->SpawnActors();
    co_await sf::WaitForSeconds(1.0f);
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->SetMode(CameraMode::GamePlayer);
        Model* model = player->GetModel();
        sf::Node* target = model ? model->node() : nullptr;
        camera->SetFollowTarget(CameraMode::GamePlayer, target);
        camera->SetLookAtTarget(CameraMode::GamePlayer, target);
    }
    SetNextState(GameState::GameStart);
}

sf::Routine Ingame::OnGameStart() {
    run.gameManager->PlaySound(AudioManager::SoundType::Effect, "sfx_ui_voice_ready", 1);
    co_await run.battleManager->WaitingRoom(uiGame.get(), WAITING_ROOM_TIME, [this] {
        // A match that ended during the countdown keeps its result.
        if (IsFinished())
            return;
        // Set before the event, so a listener that asks for the race time gets a running clock.
        run.raceStartTime = engine().time();
        onGameStart.Invoke();
        // The clock starts on this event and may run out at once: the match then stays over.
        if (IsFinished())
            return;
        SetNextState(GameState::StartGreenLight);
        // Reached only if the match is still on, so the start wall stays up when it ended during
        // the countdown or in the event.
        if (sf::Node* wall = run.startWall.get())
            wall->SetActive(false);
        run.gameManager->PlaySound(AudioManager::SoundType::Effect, "sfx_ui_voice_go", 1);
    });
}

sf::Routine Ingame::OnStartGreenLight() {
    onStartGreenLight.Invoke();
    // Kept in `run` so that StopBattle can end the song from outside while this phase waits for
    // it. The red light phase reuses the same handle, as only one of the two runs at a time.
    run.battleHandle = StartRoutine(run.battleManager->StartSong());
    co_await run.battleHandle;
    // A song stopped by the end of the match leads nowhere.
    SetNextState(GameState::StartRedLight);
}

sf::Routine Ingame::OnStartRedLight() {
    onStartRedLight.Invoke();
    run.battleHandle = StartRoutine(run.battleManager->StartTurn());
    co_await run.battleHandle;
    SetNextState(GameState::StartGreenLight);
}

// ---- Endings ----------------------------------------------------------------------------------

void Ingame::OnGoal() {
    if (IsFinished())
        return;
    // The state changes before the result routine starts, so a death or timeout later in the same
    // frame finds the match finished. The first ending wins.
    run.currentState = GameState::GameClear;
    run.resultCause = ResultCause::Goal;
    run.raceEndTime = engine().time();
    StartRoutine(OnGameClear());
}

// Shared by burning and running out of time, which differ only in the recorded cause.
void Ingame::EndAsLost(ResultCause cause) {
    if (IsFinished())
        return;
    run.currentState = GameState::GameOver;
    run.resultCause = cause;
    run.raceEndTime = engine().time();
    StartRoutine(OnGameOver());
}

void Ingame::GameOver() {
    EndAsLost(ResultCause::OutOfTime);
}

void Ingame::StopBattle() {
    // The handle is empty when the match ends before the first green light.
    if (run.battleHandle)
        StopRoutine(run.battleHandle);
    run.battleManager->Stop();
}

void Ingame::ShowCycleAdvertisement() {
    // With a cycle of 3 this would hold on plays 3, 6 and 9. Both result routines add the current
    // play first, so it is included in the count.
    if (run.gameManager->GetPlayCount() % GameManager::ADS_CYCLE == 0)
        run.gameManager->ShowRewardAD(AdsManager::AdsType::Interstitial, "Game_ADS_Cycle");
}

sf::Routine Ingame::OnGameOver() {
    run.gameManager->PlaySound(AudioManager::SoundType::Effect, "sfx_ui_voice_game_over", 1);
    run.gameManager->AddPlayCount();
    // The battle stops before the delay, so no song or turn goes on while the result is pending.
    StopBattle();
    co_await sf::WaitForSeconds(RESULT_DELAY);
    ShowCycleAdvertisement();
    onGameOver.Invoke();
}

sf::Routine Ingame::OnGameClear() {
    run.gameManager->PlaySound(AudioManager::SoundType::Effect, "sfx_ui_voice_win", 1);
    run.gameManager->AddPlayCount();
    StopBattle();
    // Paid before the wait: destroying this object during the delay stops the routine, and the
    // reward would be lost if it came later.
    run.gameManager->AddGold(run.currentDifficultyData->reward);
    co_await sf::WaitForSeconds(RESULT_DELAY);
    ShowCycleAdvertisement();
    onGameClear.Invoke();
}
