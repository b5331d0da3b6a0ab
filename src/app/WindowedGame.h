#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RendererSettings.h"

class GameManager;
class MatchResultWatch;
class StoredReplays;
struct Replay;
namespace sf {
class Engine;
class Input;
class Renderer;
class ScriptedInputSource;
class Window;
}  // namespace sf

/// How the game is played in a window.
struct WindowedGameOptions {
    /// 0: the road from the title screen; else straight into a match of this stage.
    int stage = 0;
    /// The run's seed: the shared random generator's, and the match's of a run with `stage`
    /// (the matches of the road draw their own).
    uint64_t seed = 1;
    /// The bot steers the player's runner (the keyboard, mouse and touches still work).
    bool bot = false;
    /// Seconds of game time after which the run ends by itself; 0 plays until the window is
    /// closed or the player quits the game.
    float seconds = 0.0f;
    /// Game times, seconds, at which the frame is saved as a picture.
    std::vector<float> screenshotTimes;
    /// Pictures are "<prefix>_<milliseconds>.png", e.g. /tmp/stillfire_shot_012500.png.
    std::string screenshotPrefix = "/tmp/stillfire_shot";
    /// Fixed frame steps of 1/60 s instead of real time, so the pictures of a seed repeat.
    bool deterministic = false;
    /// The length of those steps, seconds.
    float frameTime = 1.0f / 60.0f;
    int width = 540;  ///< window size in screen units (portrait by default)
    int height = 960;
    bool hidden = false;  ///< no window on screen (pictures are still rendered)
    /// An OpenGL ES 3.0 context, as on phones, instead of desktop GL 3.3 core.
    bool gles = false;
    /// Changes to the render settings read from the content (tools and tests).
    std::function<void(sf::RendererSettings&)> adjustRenderSettings;
    /// Called once the renderer is made, before the first frame.
    std::function<void(sf::Renderer&)> onRendererReady;
    /// Called after every frame with the frame's game time (tools and tests look in here).
    std::function<void(double)> onFrame;
    /// A script of touches, clicks and keys at given times (ScriptedInputSource), played
    /// beside the real input.
    std::optional<std::filesystem::path> inputScript;
    /// The player's profile folder, saved when the run ends (or the app is paused); none
    /// keeps the profile in memory (tests and tools).
    std::optional<std::filesystem::path> profile;
    /// A profile that cannot be opened ends the run (a folder named on purpose); else the
    /// match is played without saving.
    bool profileRequired = false;
    /// Records every match of the run, from the moment its course comes in, and writes each
    /// to this file as a replay once it has announced its result or was left, or when the run
    /// ends before that: the file holds the run's last match.
    std::string recordPath;
    /// Plays this recorded match again at the pace it was recorded, on a window of the size it
    /// was recorded on: its stage, seed and model stand for the options', the bot stays off and
    /// the profile is left alone. The devices steer again once it has played out.
    std::shared_ptr<const Replay> replay;
    /// The file the replay came from, for messages.
    std::filesystem::path replayPath;
    /// The ghost of the stage's fastest clear kept in the profile races in its matches (unless
    /// the profile's option turns it off).
    bool ghost = true;
    /// The run ends once its match has announced its result.
    bool endAtResult = false;
    /// Frame times to step in turn, over and over, instead of real time or the fixed step, as
    /// fast as the frames go (tests of uneven frames).
    std::vector<float> frameTimes;
};

/// What a windowed run ended with.
enum class WindowedGameStatus : int {
    Quit = 0,      ///< closed by the player, or the time given ran out
    NoWindow = 1,  ///< no display or no GL context
    LoadFailed =
        3,  ///< broken content, or the stage, its course or the render settings could not be loaded
    ScreenshotFailed = 4,
    ServicesFailed = 5,  ///< bad service settings, or the profile named could not be opened
    InputFailed = 6,     ///< the input script could not be read, or has a bad line
    ReplayFailed = 7,    ///< the replay could not be written, or played to another end
};

class WindowReplays;

/// The game in a window, one frame at a time: the main scene at the title screen, then the road
/// the player takes (lobby, matches and back), or with `stage` straight into a match of that
/// stage through the application object. Every match is seen through the match camera with its
/// HUD and touch controls, and (with `bot`) the bot at the controls. The profile is saved on the
/// way back from each match and when the run ends. With a profile folder every match is
/// recorded, the last one and the fastest clear of each stage kept there (StoredReplays), and a
/// stage's fastest clear races as a ghost in its matches.
///
/// Whoever drives it owns the loop: `Start()` once, then `Step()` once per frame until it
/// returns false, then `Finish()`. `Step()` never waits, so a browser's animation-frame
/// callback can call it; a desktop loop waits until `nextFrameDue()` between steps.
class WindowedGame {
public:
    using Clock = std::chrono::steady_clock;

    explicit WindowedGame(WindowedGameOptions options);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    /// Builds the world: services, the main scene, the window and its renderer, the stage's
    /// match when one is asked for. False when the run cannot go on (`Finish()` says why).
    bool Start();
    /// One frame: steps the world, takes the pictures due and checks what ends the run. False
    /// once the run is over (the player quit, the time given ran out, the match announced its
    /// result with `endAtResult`, or broken content turned up).
    bool Step();
    /// When the next frame should start to keep the run's pace (the target frame rate, or a
    /// replay's recorded frames); none when frames go as fast as they can.
    std::optional<Clock::time_point> nextFrameDue() const { return nextFrameDue_; }
    /// Ends the run: keeps a recording cut short and saves the profile (unless the run failed
    /// on the way). Returns how it ended.
    WindowedGameStatus Finish();

    /// The world, once started (tools and tests).
    sf::Engine* engine() const { return engine_.get(); }

private:
    bool StartServices();
    bool StartWindow();
    void WatchCourses();
    void StepEngine(Clock::time_point frameStart);
    void TakeScreenshots(double now);
    bool RunIsOver(double now);
    void PaceNextFrame(Clock::time_point frameStart);
    bool Fail(WindowedGameStatus status);

    WindowedGameOptions options_;
    const Replay* replay_ = nullptr;
    int stage_ = 0;
    uint64_t seed_ = 1;
    // Declared before the engine: the renderer lets go of its GPU resources while the window's
    // context still lives.
    std::unique_ptr<sf::Window> window_;
    std::unique_ptr<sf::Engine> engine_;
    sf::Input* input_ = nullptr;
    sf::ScriptedInputSource* script_ = nullptr;
    GameManager* manager_ = nullptr;
    sf::Renderer* renderer_ = nullptr;
    std::unique_ptr<StoredReplays> stored_;
    std::unique_ptr<WindowReplays> replays_;
    std::unique_ptr<MatchResultWatch> result_;
    uint64_t matches_ = 0;  ///< courses come in so far
    std::vector<float> shots_;
    size_t nextShot_ = 0;
    bool shotFailed_ = false;
    Clock::time_point lastFrameStart_;
    size_t frameIndex_ = 0;
    std::optional<float> recordedFrame_;  ///< the replay's frame time stepped last
    std::optional<Clock::time_point> nextFrameDue_;
    std::optional<WindowedGameStatus> failed_;
};

/// Plays the game in a window, its frames driven by sf::RunFrames, and tells `ended` how the
/// run ended. On the desktop this returns once the run is over; in the browser at once, the
/// page's animation frames playing on. Returns the running game (null when it could not
/// start), for whoever needs to reach it between frames (the page's visibility).
std::shared_ptr<WindowedGame> PlayWindowedGame(const WindowedGameOptions& options,
                                               std::function<void(WindowedGameStatus)> ended);

/// Runs the game in a window to its end, waiting between frames to keep their pace. Returns a
/// WindowedGameStatus as an int.
int RunWindowedGame(const WindowedGameOptions& options);

/// The picture file for a moment of a run.
std::string ScreenshotPath(const std::string& prefix, float seconds);

/// Checks render settings read from content; false with a line naming the field in `error`.
bool CheckRenderSettings(const sf::RendererSettings& settings, std::string& error);
