/*
 * Writes the two input scripts that drive the executable through a player's journey and checks the
 * profile kept afterwards. Each run is a sequence of calls on a ScriptWriter, which collects the
 * script text and the picture names side by side, so the list of expected pictures follows from
 * the same calls as the script. Touch positions are looked up by name on the canvas and scaled to
 * the window, and SpotAt goes the other way, from a window position back to its spot. The second
 * run must follow the first on the same profile, because it counts on stage 2 being open and the
 * tutorial being done.
 */
#include "Journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/GameManager.h"
#include "app/StoredProfile.h"

namespace journey {
namespace {

/// Writes a script: times are seconds from the start, or from the end of the last wait.
class ScriptWriter {
public:
    explicit ScriptWriter(glm::vec2 window) : window_(window) {}

    void Comment(std::string_view text) { (text_ += "# ") += text, text_ += '\n'; }
    /// A finger down at `at` and up 0.05 s later, in the same place.
    void Tap(double at, Touch touch) {
        const glm::vec2 p = InWindow(SpotOf(touch), window_);
        // Both lines use the same point, so the touch is a press and not a drag.
        Line(at, "pointer down " + Number(p.x) + " " + Number(p.y));
        Line(at + 0.05, "pointer up " + Number(p.x) + " " + Number(p.y));
    }
    // Every wait starts the clock again: a call after it with 0.80 means 0.80 s after the node was
    // shown, not after the previous line.
    void WaitShown(double at, std::string_view node) {
        Line(at, "wait shown " + std::string(node));
    }
    void WaitHidden(double at, std::string_view node) {
        Line(at, "wait hidden " + std::string(node));
    }
    /// The back key (Escape) pressed and let go at once.
    void Back(double at) {
        Line(at, "key down Escape");
        Line(at + 0.05, "key up Escape");
    }
    // The name goes into the script and into the list in the same order.
    void Picture(double at, const std::string& name) {
        Line(at, "screenshot " + name);
        pictures_.push_back(name);
    }
    // Lines are appended in call order, neither sorted nor checked, so the times between two waits
    // have to be given in rising order.
    void Line(double at, const std::string& event) { text_ += Number(at) + " " + event + "\n"; }

    const std::string& text() const { return text_; }
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    static std::string Number(double v) {
        char buffer[32];
        // Two decimals keep the 0.05 s steps exact, but a position may be rounded: 33.333 is
        // written as 33.33. SpotAt allows for that.
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
        return buffer;
    }

    glm::vec2 window_;
    std::string text_;
    std::vector<std::string> pictures_;
};

/// The lobby comes in after the title's touch and has faded in 0.8 s later.
void EnterLobby(ScriptWriter& s) {
    s.Tap(1.00, Touch::Title);
    s.WaitShown(0.00, "Lobby");
    s.Picture(0.80, "lobby");
}

/// A rewarded video runs 15 s (data/ServiceSettings.json); once it has been watched to its end,
/// the reward box drops in, opens and pays.
void RewardBoxPays(ScriptWriter& s, double from) {
    // `from` counts from the wait before this call; whatever follows counts from the moment the
    // box has gone.
    s.WaitShown(from, "BoxOpener");
    s.WaitHidden(0.00, "BoxOpener");
}

/// In the lobby: the stage panel opened (and its picture) and closed again, then the options.
/// A second press of play lands on the panel, which takes every touch, and does nothing.
void StagePanelThenOptions(ScriptWriter& s, const std::string& stagePicture) {
    s.Tap(1.00, Touch::Play);
    s.Picture(1.60, stagePicture);
    s.Tap(1.70, Touch::PlayUnderPanel);
    s.Tap(1.80, Touch::StageClose);
    s.Tap(2.40, Touch::Options);
}

/// From the touch on the stage panel's start: the cover closes and opens on the match.
void IntoTheMatch(ScriptWriter& s, double at) {
    // Waiting for the cover to show comes first: a lone wait for it to be hidden could be met
    // before it had even appeared.
    s.WaitShown(at, "Cover");
    s.WaitHidden(0.00, "Cover");
}

ScriptWriter WriteFirstRun(glm::vec2 window) {
    ScriptWriter s(window);
    s.Comment("A new player's journey (written by tests/e2e/journey/Journey.cpp).");
    s.Picture(0.80, "title");
    EnterLobby(s);

    s.Comment("Gold for two videos: 200, the price of the Jogger.");
    s.Tap(1.00, Touch::GoldButton);
    s.Picture(1.60, "goldpanel");
    s.Tap(1.80, Touch::Watch);
    s.Comment("Under the video the gold panel's close button must not hear the finger.");
    s.Tap(3.00, Touch::GoldPanelClose);
    s.Picture(5.00, "ad");
    s.WaitShown(5.50, "BoxOpener");
    s.Picture(1.20, "box");
    s.WaitHidden(0.00, "BoxOpener");
    s.Tap(1.00, Touch::Watch);  // the video is ready again 1 s after the last one
    // Counted from the first box's end, like the tap at 1.00, so this wait begins 2 s after the
    // second video is started.
    RewardBoxPays(s, 3.00);
    s.Tap(0.50, Touch::GoldPanelClose);

    s.Comment("The next model, not owned; its information; buy it after the confirmation.");
    s.Tap(1.00, Touch::NextModel);
    s.Picture(1.60, "notowned");
    s.Tap(1.80, Touch::ModelInfo);
    s.Picture(2.40, "modelinfo");
    s.Tap(2.60, Touch::Buy);
    s.Picture(3.00, "okbox");
    s.Tap(3.20, Touch::Yes);
    s.Picture(4.00, "bought");

    s.Comment("Stage 1, played by the bot until the clear panel shows. The first match explains");
    s.Comment("the controls while the runners drop in, then prompts to run.");
    s.Tap(4.20, Touch::Play);
    s.Picture(4.80, "stage");
    s.Tap(5.00, Touch::Start);
    IntoTheMatch(s, 5.50);
    s.WaitShown(0.00, "TutorialCard");
    s.Picture(1.00, "tutorial");
    s.WaitHidden(0.00, "TutorialCard");  // gone at the start signal
    s.Picture(0.20, "tutorialrun");
    s.Picture(4.00, "match");
    s.WaitShown(4.00, "PanelGameClear");
    s.Picture(1.00, "clear");

    s.Comment("The reward once more for a video, then RETRY: stage 1 again, no tutorial now.");
    s.Tap(1.20, Touch::DoubleReward);
    s.Picture(4.00, "clearad");
    RewardBoxPays(s, 4.50);
    s.Picture(0.50, "doubled");
    s.Tap(0.80, Touch::Retry);
    IntoTheMatch(s, 1.00);
    s.Picture(2.00, "retry");

    s.Comment("The back key pauses the match, closes the pause, pauses again; LEAVE asks, the");
    s.Comment("back key answers NO, and YES leaves.");
    s.Back(2.20);
    s.Picture(2.80, "pause");
    s.Back(3.00);
    s.Picture(3.60, "resumed");
    s.Back(3.80);
    s.Tap(4.40, Touch::GameLeave);
    s.Picture(5.00, "leavebox");
    s.Back(5.20);
    // Answering NO closes only the question, so the pause is still open and LEAVE can be touched
    // without another back key.
    s.Tap(5.80, Touch::GameLeave);
    s.Tap(6.40, Touch::Yes);
    // Leaving goes through the same cover as entering, so the same two waits serve for the way
    // back to the lobby.
    IntoTheMatch(s, 6.60);
    s.Picture(0.80, "lobbyafter");

    s.Comment("Stage 2 is open; the music to a quarter; quit after the confirmation.");
    StagePanelThenOptions(s, "stage2");
    s.Tap(3.00, Touch::MusicQuarter);
    s.Picture(3.60, "options");
    s.Tap(3.80, Touch::QuitGame);
    s.Picture(4.30, "quitbox");
    s.Tap(4.50, Touch::Yes);
    return s;
}

// Some picture names, such as "lobby" and "quitbox", also occur in the first run; names are unique
// only within one run, so the two sets need separate places.
ScriptWriter WriteSecondRun(glm::vec2 window) {
    ScriptWriter s(window);
    s.Comment("The same profile again: the lobby, the stage panel and the options as left.");
    EnterLobby(s);
    StagePanelThenOptions(s, "stage");
    s.Picture(3.00, "options");

    s.Comment("Left-handed controls, seen in a match of stage 2 once the race runs.");
    s.Tap(3.20, Touch::Controls);
    s.Tap(3.80, Touch::LeftHanded);
    s.Picture(4.30, "controls");
    s.Tap(4.50, Touch::ControlsClose);
    s.Back(5.00);  // the options close
    s.Tap(5.60, Touch::Play);
    s.Tap(6.20, Touch::Start);
    // No wait for the tutorial card here, unlike the first run: the profile already holds the
    // tutorial as done, and a wait for the card would not be met.
    IntoTheMatch(s, 6.70);
    s.Picture(12.00, "lefthanded");

    s.Comment("Out of the match and the game by the back key.");
    s.Back(12.20);
    s.Tap(12.80, Touch::GameLeave);
    s.Tap(13.40, Touch::Yes);
    IntoTheMatch(s, 13.60);
    s.Back(0.80);
    s.Picture(1.40, "quitbox");
    s.Tap(1.60, Touch::Yes);
    return s;
}

}  // namespace

void ExpectTheProfileAsTheJourneyLeftIt(const std::filesystem::path& profile) {
    using Model = ModelDatabase::ModelType;
    const Account::Data stored = apptest::ReadStoredProfile(profile);
    EXPECT_EQ(stored.gold, kGoldLeft);
    // Compared as a whole bit set, so an extra model fails just as a missing one does.
    EXPECT_EQ(static_cast<int>(stored.availableModels),
              static_cast<int>(Model::Common1) | static_cast<int>(Model::Common2));
    EXPECT_EQ(stored.currentModel, Model::Common2);
    EXPECT_EQ(stored.maxDifficultyIndex, 2);
    EXPECT_FLOAT_EQ(stored.bgmVolume, kMusicPercent / 100.0f);
    // Neither script touches the effect volume, so this checks that changing the music leaves it
    // alone.
    EXPECT_FLOAT_EQ(stored.effectVolume, 0.5f);
    EXPECT_EQ(stored.playCount, 1);
    EXPECT_EQ(apptest::ReadStoredText(profile, GameManager::TUTORIAL_KEY), "done");
}

// The reference points into kSpots. A Touch added without an entry there throws as soon as a
// script uses it.
const Spot& SpotOf(Touch touch) {
    for (const Spot& spot : kSpots)
        if (spot.touch == touch)
            return spot;
    throw std::logic_error("a touch without a spot");
}

// Both axes are scaled by the width ratio, so the window must have the canvas's proportions. In a
// window half as wide as the canvas, (200, 300) becomes (100, 150).
glm::vec2 InWindow(const Spot& spot, glm::vec2 window) {
    return spot.at * (window.x / kCanvas.x);
}

// Finds the spot that a script's position came from, or null if there is none. Rounding to two
// decimals moves a coordinate by at most about 0.005, which the tolerance of 0.01 covers. `window`
// must be the size the script was written for.
const Spot* SpotAt(glm::vec2 at, glm::vec2 window) {
    for (const Spot& spot : kSpots) {
        const glm::vec2 p = InWindow(spot, window);
        if (std::abs(p.x - at.x) < 0.01f && std::abs(p.y - at.y) < 0.01f)
            return &spot;
    }
    return nullptr;
}

std::string FirstRunScript(glm::vec2 window) {
    return WriteFirstRun(window).text();
}

std::string SecondRunScript(glm::vec2 window) {
    return WriteSecondRun(window).text();
}

// The names don't depend on the window size, so the canvas itself serves as the window. The list
// is built on the first call and the reference stays valid afterwards.
const std::vector<std::string>& FirstRunPictures() {
    static const std::vector<std::string> pictures = WriteFirstRun(kCanvas).pictures();
    return pictures;
}

const std::vector<std::string>& SecondRunPictures() {
    static const std::vector<std::string> pictures = WriteSecondRun(kCanvas).pictures();
    return pictures;
}

}  // namespace journey
