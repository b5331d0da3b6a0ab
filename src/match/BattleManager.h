#pragma once
#include <cstdint>
#include <functional>

#include "match/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace sf {
class AudioSource;
class Engine;
}  // namespace sf
class ActorManager;
class Dragon;
class EnemyManager;
class UIGame;

/// Times the red-light, green-light cycle of one match: the countdown before the start, each
/// green phase (one playing of the danger song, faster every round) and each red phase (a
/// shrinking grace time, then the dragon's turn). The match starts the routines and moves on
/// when they end; this class never changes the match state itself.
class BattleManager {
public:
    static constexpr float MAX_TURN_TIME = 3.5f;   ///< longest check period of the dragon
    static constexpr float MIN_TURN_TIME = 2.0f;   ///< shortest check period of the dragon
    static constexpr float BASE_SONG_TIME = 5.0f;  ///< song time of one song; gauge divisor
    /// Share of the song after which its speed changes (3.5 s of song time).
    static constexpr float SONG_SPEED_CHANGE_TIME_THRESHOLD_RATIO = 0.7f;
    static constexpr float SONG_TIME_MULT_PER_ROUND = 0.1f;
    static constexpr float MIN_SONG_TIME_MULT = 0.9f;
    static constexpr float MAX_SONG_TIME_MULT = 2.0f;
    /// Seconds between the end of the song and the dragon's check, before the decrement.
    static constexpr float DANGER_KILL_TIME_BUFFER = 1.1f;
    static constexpr float DANGER_KILL_TIME_BUFFER_DECREMENT = 0.025f;  ///< per round

    /// Raised once per frame of a song with song time / BASE_SONG_TIME.
    FloatEvent onChangedDangerGauge;

    BattleManager(ActorManager* actorManager, EnemyManager* enemyManager,
                  sf::AudioSource* dangerSong, Dragon* dragon);

    /// The countdown before the start: 0.5 s, then `waitingTime` seconds counted down on the
    /// HUD; calls `onFinished` when it reaches zero.
    sf::Routine WaitingRoom(UIGame* uIGame, float waitingTime, std::function<void()> onFinished);
    /// One green phase.
    sf::Routine StartSong();
    /// One red phase: the grace time, then the dragon's turn until it stops firing.
    sf::Routine StartTurn();
    /// Sends the dragon to rest at once; the song and the round count are left alone.
    void Stop();

    int GetRound() const { return round; }
    float GetTimeMult() const { return timeMult; }
    float GetRandomSongTimeMult() const { return randomSongTimeMult; }
    float GetElapsedTime() const { return elapsedTime; }
    /// Grace time of the red phase after the current round's song, seconds (may be negative).
    float GetKillTimeBuffer() const;

private:
    void CountDown(int time);

    ActorManager* actorManager;
    EnemyManager* enemyManager;
    sf::Ref<sf::AudioSource> dangerSong;
    sf::Ref<Dragon> dragon;
    sf::Engine& engine;
    float elapsedTime = 0.0f;
    float randomSongTimeMult = 0.0f;
    float timeMult = 1.0f;
    int32_t round = 0;
    int32_t countdownTime = 0;
};
