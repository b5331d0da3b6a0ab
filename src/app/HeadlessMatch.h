#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameDifficultyData;
class GameManager;
class Ingame;
class PlayerBot;
class ReplayPlayback;
class ReplayRecorder;
struct Replay;
namespace sf {
class Engine;
class Scene;
}  // namespace sf

/// One moment of a match worth a line of output.
struct MatchPhase {
    enum class Kind { Ready, Start, Green, Red, Won, Lost };
    Kind kind = Kind::Ready;
    int round = 0;       ///< green or red phase number (1 and up); 0 otherwise
    double time = 0;     ///< game time, seconds
    int survivors = 0;   ///< placed runners alive; at Ready, the whole field
    bool burnt = false;  ///< Lost: the player's runner was burnt (else the time ran out)
};

/// The word the headless run prints for a phase: "ready", "start", "green", "red", "won",
/// "lost".
const char* PhaseName(MatchPhase::Kind kind);

/// How one match ended.
struct MatchResult {
    bool finished = false;  ///< a result came within the frame bound
    bool won = false;
    bool burnt = false;   ///< lost to a fireball (else, when lost, to the clock)
    double raceTime = 0;  ///< seconds from the start signal to the result
    int field = 0;        ///< runners in the match, the player included
    int survivors = 0;    ///< placed runners alive at the result
    int rounds = 0;       ///< green phases started
    uint64_t frames = 0;
    uint64_t stateHash = 0;  ///< MatchStateHash after the last frame played
};

/// A match of one stage in a world of its own, headless, with a fixed frame time and a seeded
/// generator, the player's runner steered by the bot through the input system. The world is
/// the game's own: the main scene, and the stage's course entered down the road
/// (GameManager::StartGame, behind the transition cover). It lives on the thread that makes it.
class HeadlessMatch {
public:
    struct Settings {
        int stage = 1;
        /// The world's seed and the match's (the shared generator is seeded with it again when
        /// the course comes in); the bot's generator is made from it too.
        uint64_t seed = 1;
        float frameTime = 1.0f / 60.0f;
        bool bot = true;  ///< false: nobody steers (tests that drive the input themselves)
        /// Plays this record (numbered `stage`) instead of the shipped one (benchmarks).
        std::shared_ptr<const GameDifficultyData> stageRecord;
        /// The player's profile folder; none keeps the profile in memory, untouched.
        std::optional<std::filesystem::path> profile;
        /// The model the player's runner wears (a ModelDatabase::ModelType); 0: the profile's.
        int32_t model = 0;
        /// Records the match from the moment its course comes in (see recorder()).
        bool record = false;
        /// Plays this recorded match again instead of the bot: its seed, and from the moment
        /// its course comes in its clock and its controls, each frame with its time; the match
        /// stops when they run out. Set by Replaying.
        std::shared_ptr<const Replay> replay;

        /// The settings that play a recorded match again: its stage, seed, model and controls.
        static Settings Replaying(std::shared_ptr<const Replay> replay);
    };

    explicit HeadlessMatch(const Settings& settings);
    /// Stage `stage` as shipped, seeded with `seed`, steered by the bot.
    HeadlessMatch(int stage, uint64_t seed);
    ~HeadlessMatch();
    HeadlessMatch(const HeadlessMatch&) = delete;
    HeadlessMatch& operator=(const HeadlessMatch&) = delete;

    /// Starts the stage's match and plays frames until its course scene has been loaded;
    /// false with `error` set when the services could not be opened, content is broken or the
    /// stage or its course is missing.
    bool Load(std::string& error);
    /// Plays until the match's result event (or the frame bound), reporting each phase.
    MatchResult Run(const std::function<void(const MatchPhase&)>& onPhase = {});

    sf::Engine& engine() { return *engine_; }
    Ingame* ingame() const { return ingame_; }
    PlayerBot* bot() const { return bot_; }
    GameManager* gameManager() const { return gameManager_; }
    /// The recording of the match, with Settings::record, from Load on.
    ReplayRecorder* recorder() const { return recorder_.get(); }
    /// Frames allowed before a match counts as unfinished: the stage time plus a margin.
    uint64_t frameBound() const;

private:
    Settings settings_;
    std::unique_ptr<sf::Engine> engine_;
    GameManager* gameManager_ = nullptr;
    sf::Scene* course_ = nullptr;
    Ingame* ingame_ = nullptr;
    PlayerBot* bot_ = nullptr;
    float gameTime_ = 0;
    std::string servicesError_;
    std::string mainError_;
    // Both listen to the engine's input system, so they go before the engine.
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayback> playback_;

    /// One frame: the recorded one while a replay plays (false once it has played out), else
    /// the fixed step; the recording keeps it.
    bool Step();
};
