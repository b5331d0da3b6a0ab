#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/ContentReadLog.h"

/// A pointer event as the input system applied it (a finger or the mouse on the HUD's
/// joystick and buttons).
struct ReplayPointer {
    uint8_t phase = 0;  ///< sf::PointerPhase
    int32_t id = 0;
    float x = 0;  ///< screen pixels, origin top-left
    float y = 0;

    bool operator==(const ReplayPointer&) const = default;
};

/// One frame of the player's controls, as the game read them, and the frame's length.
struct ReplayFrame {
    enum Axis : uint8_t {
        Horizontal = 0,  ///< the raw "Horizontal" axis (keys, pad, bot)
        Vertical = 1,    ///< the raw "Vertical" axis
        kAxisCount = 2,
    };
    /// Bits of `buttons`: the "Attack" and "Skill" buttons' held, down and up states.
    enum Button : uint8_t {
        AttackHeld = 1 << 0,
        AttackDown = 1 << 1,
        AttackUp = 1 << 2,
        SkillHeld = 1 << 3,
        SkillDown = 1 << 4,
        SkillUp = 1 << 5,
        /// The back key went down: with no panel open it pauses the match (a later bit, so
        /// replays recorded before it read as they were).
        CancelDown = 1 << 6,
        kButtonMask = (1 << 7) - 1,
    };

    float deltaTime = 0;  ///< unscaled frame time the engine stepped, seconds
    std::array<float, kAxisCount> axes{};
    uint8_t buttons = 0;
    /// The screen the HUD was laid out on, pointer units (0 x 0 headless).
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    /// This frame's pointer events: the next ones of Replay::pointers, in order.
    uint16_t pointerCount = 0;

    bool operator==(const ReplayFrame&) const = default;
};

/// Where the player's runner stood at a moment of the race: what a ghost of the run shows.
struct ReplayPose {
    float time = 0;             ///< seconds since the race's start signal
    float x = 0, y = 0, z = 0;  ///< the runner's feet, world metres
    float heading = 0;          ///< degrees about +y, 0 along +z

    bool operator==(const ReplayPose&) const = default;
};

/// How the recorded match ended.
enum class ReplayOutcome : uint8_t {
    Unfinished = 0,  ///< the recording stopped before the result (the window was closed)
    Won = 1,
    Burnt = 2,      ///< lost to a fireball
    OutOfTime = 3,  ///< lost to the clock
};

/// What a replay may hold, so that no file (however forged) takes more memory or play than a
/// match can: its frames' time is bounded by its stage's time limit, and with it the number
/// of frames.
struct ReplayLimits {
    /// Time a match takes beyond its stage's time limit, at most: from the moment its course
    /// comes in to the start signal, and from the end of the race to the result.
    static constexpr double kMarginSeconds = 30.0;
    /// Frames a second at most: the shortest fixed frame a run may step is 1 ms.
    static constexpr double kMaxFramesPerSecond = 1000.0;
    /// Frames of 0 s in a row at most (a clock that did not move between two frames).
    static constexpr uint32_t kMaxStillFrames = 16;
    /// The longest time limit a stage may have (GameDifficultyData::MAX_GAME_TIME).
    static constexpr double kLongestStageSeconds = 3600.0;

    /// Seconds of frames at most.
    double maxSeconds = kLongestStageSeconds + kMarginSeconds;

    /// The limits of a match of a stage of `stageSeconds`.
    static ReplayLimits ForStage(double stageSeconds) { return {stageSeconds + kMarginSeconds}; }
    /// Frames at most.
    uint64_t maxFrames() const {
        return static_cast<uint64_t>(maxSeconds * kMaxFramesPerSecond) + kMaxStillFrames;
    }
};

/// A recorded match: what it was played with, the player's controls frame by frame from the
/// moment its course came in, the way the player's runner went, and the state it ended in.
struct Replay {
    /// The layout the game writes and reads; see docs/replays.md for when it changes.
    static constexpr uint16_t kFormatVersion = 4;

    int32_t stage = 1;
    uint64_t seed = 1;  ///< the match's own seed (GameManager::GetMatchSeed)
    int32_t model = 0;  ///< ModelDatabase::ModelType the player's runner wore
    /// The engine's clock when the match's course came in, where a replay sets its own.
    double entryTime = 0;
    double entryUnscaledTime = 0;
    uint64_t entryFrame = 0;
    uint64_t contentHash = 0;  ///< ContentDigest(content)
    /// The content files the match read, sorted by path.
    std::vector<sf::ContentFileHash> content;
    std::vector<ReplayFrame> frames;
    /// Every frame's pointer events, frame after frame.
    std::vector<ReplayPointer> pointers;
    ReplayOutcome outcome = ReplayOutcome::Unfinished;
    /// Seconds from the race's start signal to its end (the goal, the fire or the clock);
    /// 0 when it did not end.
    float raceTime = 0;
    /// The player's runner from the start signal to the end of the race, a pose at the end of
    /// every frame in which it moved or turned (and of the frame before it set off again),
    /// in time order.
    std::vector<ReplayPose> track;
    uint64_t stateHash = 0;  ///< MatchStateHash after the last frame
};

/// One hash over the files and their hashes, in the order given.
uint64_t ContentDigest(const std::vector<sf::ContentFileHash>& files);

/// What a played match ended in, as a replay says it.
ReplayOutcome OutcomeOf(bool finished, bool won, bool burnt);
/// "won", "lost burnt", "lost out of time" or "unfinished".
const char* Describe(ReplayOutcome outcome);
