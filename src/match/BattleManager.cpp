/*
 * Runs the phases of a match as routines that step once per frame. StartSong raises the round
 * count, which sets the song's speed and, in the StartTurn after it, the grace time. The routines
 * share the round and dragon, so one has to end before the next begins.
 */
#include "match/BattleManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/GameManager.h"
#include "match/Dragon.h"
#include "match/EnemyManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "ui/UIGame.h"

BattleManager::BattleManager(ActorManager* actorManager, EnemyManager* enemyManager,
                             sf::AudioSource* dangerSong, Dragon* dragon)
    : actorManager(actorManager),
      enemyManager(enemyManager),
      dangerSong(dangerSong),
      dragon(dragon),
      engine(*sf::Engine::Current()) {
    timeMult = 1.0f;
    round = 0;
    dragon->Init(actorManager, MAX_TURN_TIME, MIN_TURN_TIME);
}

sf::Routine BattleManager::WaitingRoom(UIGame* uIGame, float waitingTime,
                                       std::function<void()> onFinished) {
    float elapsed = 0.0f;
    // CountDown is only called with time left, so with 1 or more; starting from 0 lets the first
    // number be spoken.
    countdownTime = 0;
    co_await sf::WaitForSeconds(0.5f);
    while (true) {
        elapsed += engine.deltaTime();
        if (waitingTime <= elapsed) {
            uIGame->UpdateWaitingRoomTime(0);
            if (onFinished)
                onFinished();
            co_return;
        }
        const float remaining = waitingTime - elapsed;
        const int ceiling = static_cast<int>(std::ceil(remaining));
        if (ceiling <= 3)
            CountDown(ceiling);
        uIGame->UpdateWaitingRoomTime(static_cast<int>(remaining) + 1);
        co_await sf::NextFrame{};
    }
}

void BattleManager::CountDown(int time) {
    if (time == countdownTime)
        return;
    countdownTime = time;
    // The clip's name is put together on the stack: the countdown runs in play, where the game
    // takes no heap memory.
    static constexpr std::string_view kPrefix = "sfx_ui_voice_count_down_";
    // Twelve characters hold any 32-bit int, at most a sign and ten digits. No terminator is
    // needed, as the view carries the length.
    char name[kPrefix.size() + 12];
    kPrefix.copy(name, kPrefix.size());
    const auto end = std::to_chars(name + kPrefix.size(), name + sizeof name, time).ptr;
    GameManager::Instance()->PlaySound(AudioManager::SoundType::Effect,
                                       std::string_view(name, static_cast<size_t>(end - name)), 1);
}

sf::Routine BattleManager::StartSong() {
    ++round;
    const float r = engine.random().Range(MIN_SONG_TIME_MULT, MAX_SONG_TIME_MULT);
    // In round 3 a draw of 1.2 gives 1.5, while 1.9 gives 2.2 and is cut to 2.0.
    randomSongTimeMult = std::clamp(r + static_cast<float>(round) * SONG_TIME_MULT_PER_ROUND,
                                    MIN_SONG_TIME_MULT, MAX_SONG_TIME_MULT);
    enemyManager->TryMoveEnemies();

    // Round 3 opens at 1.3; from round 10 on the cap of 2.0 holds.
    timeMult = std::clamp(1.0f + static_cast<float>(round) * SONG_TIME_MULT_PER_ROUND,
                          MIN_SONG_TIME_MULT, MAX_SONG_TIME_MULT);
    if (sf::AudioSource* song = dangerSong.get()) {
        song->pitch = timeMult;
        song->Play();
    }

    bool speedChanged = false;
    elapsedTime = 0.0f;
    const float changeTime = BASE_SONG_TIME * SONG_SPEED_CHANGE_TIME_THRESHOLD_RATIO;
    while (elapsedTime <= BASE_SONG_TIME) {
        if (elapsedTime >= changeTime && !speedChanged) {
            timeMult = randomSongTimeMult;
            if (sf::AudioSource* song = dangerSong.get())
                song->pitch = randomSongTimeMult;
            speedChanged = true;
        }
        // This is song time: in round 3 the first 3.5 s pass in about 2.7 real seconds. It grows
        // after the loop's test, so the last gauge value can go slightly over 1.
        elapsedTime += engine.deltaTime() * timeMult;
        onChangedDangerGauge.Invoke(elapsedTime / BASE_SONG_TIME);
        co_await sf::NextFrame{};
    }
}

float BattleManager::GetKillTimeBuffer() const {
    // Round 4 gives 1.1 - 0.1 = 1.0 s; from round 45 on the result is negative.
    return static_cast<float>(round) * -DANGER_KILL_TIME_BUFFER_DECREMENT + DANGER_KILL_TIME_BUFFER;
}

sf::Routine BattleManager::StartTurn() {
    enemyManager->StopEnemies();
    // A wait of zero or less ends at the next frame.
    co_await sf::WaitForSeconds(GetKillTimeBuffer());
    // Raises the firing flag before it returns, so the loop below can't end before the turn has
    // begun.
    dragon->StartFire();
    while (dragon->IsFiring())
        co_await sf::NextFrame{};
}

void BattleManager::Stop() {
    dragon->TransitionToState("idle");
}
