#pragma once
// The whole journey of a new player, as one input script that a window under Xvfb and a
// headless world both play: title -> lobby -> two gold videos -> buy the Jogger (and so choose
// it) -> stage 1 -> the match, played by the bot, with the first match's tutorial -> clear ->
// the reward doubled by a video -> RETRY: stage 1 again, without the tutorial -> the back key
// pauses it, closes the pause, pauses again -> leave after the confirmation (the back key
// answers NO first) -> the lobby with stage 2 unlocked -> the music at 25 % -> quit after the
// confirmation. A second run on the same profile then looks at the lobby, the stage panel and
// the options again, turns the controls left-handed, shows them in a match of stage 2 and
// quits through the back key's "Quit the game?".
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace journey {

/// Every screen is laid out on this canvas (y down) and scaled to the window; the journey's
/// windows have its shape.
inline constexpr glm::vec2 kCanvas{1080.0f, 1920.0f};

enum class Touch {
    Title,
    GoldButton,
    Watch,
    GoldPanelClose,
    NextModel,
    ModelInfo,
    Buy,
    Yes,
    Play,
    PlayUnderPanel,
    StageClose,
    Start,
    DoubleReward,
    Retry,
    GameLeave,
    Options,
    MusicQuarter,
    Controls,
    LeftHanded,
    ControlsClose,
    QuitGame,
};

/// Where the player touches: a point of a widget in canvas units, worked out from its layout
/// under data/UI, and the widget that must be under the finger there (a path of node names from
/// a named ancestor), which the headless journey checks at every press.
struct Spot {
    Touch touch;
    const char* widget;
    glm::vec2 at;
};

// A rectangle of size S with its pivot P at anchored position A of an anchor point N of a parent
// box covers N + A - P * S onwards (see sf::ui::RectTransform).
inline constexpr Spot kSpots[] = {
    // The title's touch button covers the whole screen.
    {Touch::Title, "Title/TouchToStart", {540, 960}},
    // Lobby.json AdsGold: anchor (0, 0), pivot (0, 0), at (524, 60), 200 x 130.
    {Touch::GoldButton, "Lobby/AdsGold", {624, 125}},
    // PanelGoldADS.json Card: anchor (0.5, 1), pivot (0.5, 1), at (0, -330), 940 x 960, so
    // x 70..1010, y 630..1590. Its Watch: anchor (0.5, 1), pivot (0.5, 1), at (0, -56),
    // 700 x 170: y 1364..1534.
    {Touch::Watch, "PanelGoldADS/Card/Watch/WatchButton", {540, 1449}},
    // The card's Exit: anchor (1, 0), pivot (1, 0), at (-36, 36), 140 x 140: x 834..974,
    // y 666..806. Every card's close button sits so.
    {Touch::GoldPanelClose, "PanelGoldADS/Card/Exit/CloseButton", {904, 736}},
    // ModelSelector.json Right: anchor (1, 1), pivot (1, 1), at (-24, -120), 150 x 210:
    // x 906..1056, y 1590..1800.
    {Touch::NextModel, "ModelSelector/Right", {981, 1695}},
    // The name plate: anchor (0.5, 0), pivot (0.5, 0), at (0, 420), 820 x 150.
    {Touch::ModelInfo, "ModelSelector/NamePlate", {540, 495}},
    // PanelModelInfo.json Sheet: anchor (0.5, 1), pivot (0.5, 1), at (0, -40), 1010 x 860, so
    // y 1020..1880; its Buy: anchor (0.5, 1), pivot (0.5, 1), at (0, -50), 620 x 170.
    {Touch::Buy, "PanelModelInfo/Sheet/Buy", {540, 1745}},
    // PanelOKBox.json Card: 880 x 620 in the middle, x 100..980, y 650..1270; its Yes: anchor
    // (1, 1), pivot (1, 1), at (-60, -60), 360 x 170: x 560..920, y 1040..1210. Every
    // confirmation box is this one.
    {Touch::Yes, "PanelOKBox/Card/Yes", {740, 1125}},
    // Lobby.json Play: anchor (0.5, 1), pivot (0.5, 1), at (0, -120), 680 x 210.
    {Touch::Play, "Lobby/Play", {540, 1695}},
    // Play again while the stage panel is open: the panel's backdrop takes the touch.
    {Touch::PlayUnderPanel, "PanelStageInfo", {540, 1740}},
    // PanelStageInfo.json: the card of the gold panel, its close button where the gold
    // panel's is (touched a little off its middle, to tell the two presses apart).
    {Touch::StageClose, "PanelStageInfo/Card/Exit/CloseButton", {900, 740}},
    // Its Start: anchor (0.5, 1), pivot (0.5, 1), at (0, -60), 700 x 190: y 1340..1530.
    {Touch::Start, "PanelStageInfo/Card/Start", {540, 1435}},
    // PanelGameClear.json Card: 940 x 1240 centred at (0.5, 0.47) of the screen, x 70..1010,
    // y 282.4..1522.4; its Double: anchor (0.5, 1), pivot (0.5, 1), at (0, -280), 760 x 170:
    // y 1072.4..1242.4.
    {Touch::DoubleReward, "PanelGameClear/Card/Double/WatchButton", {540, 1157.4f}},
    // The card's Retry: anchor (0.5, 1), pivot (0.5, 1), at (0, -60), 300 x 170:
    // y 1292.4..1462.4.
    {Touch::Retry, "PanelGameClear/Card/Retry", {540, 1377.4f}},
    // PanelGameOption.json Card: 920 x 1320 centred at (0.5, 0.47), y 242.4..1562.4; its Leave:
    // anchor (0.5, 1), pivot (0.5, 1), at (0, -60), 640 x 170: y 1332.4..1502.4.
    {Touch::GameLeave, "PanelGameOption/Card/Leave", {540, 1417.4f}},
    // Lobby.json Options: anchor (1, 0), pivot (1, 0), at (-36, 60), 140 x 130.
    {Touch::Options, "Lobby/Options", {974, 125}},
    // PanelOption.json Card: anchor (0.5, 1), pivot (0.5, 1), at (0, -330), 940 x 1110, so
    // x 70..1010, y 480..1590; its Music: anchor (0.5, 0), pivot (0.5, 0), at (0, 265),
    // 840 x 130, so x 120..960, y 745..875. VolumeSlider.json moves the knob across its
    // HandleArea, 110 units narrower: 0 at x 175, 1 at x 905; a quarter at 357.5.
    {Touch::MusicQuarter, "PanelOption/Card/Music/VolumeSlider", {357.5f, 810}},
    // Its Controls: anchor (0, 0), pivot (0, 0), at (60, 780), 400 x 130: x 130..530,
    // y 1260..1390.
    {Touch::Controls, "PanelOption/Card/Controls", {330, 1325}},
    // PanelControls.json Card: 960 x 1300 in the middle, x 60..1020, y 310..1610; its
    // LeftHanded: anchor (1, 0), pivot (1, 0), at (-60, 200), 300 x 120: x 660..960, y 510..630.
    {Touch::LeftHanded, "PanelControls/Card/LeftHanded", {810, 570}},
    // Its close button: x 844..984, y 346..486.
    {Touch::ControlsClose, "PanelControls/Card/Close/CloseButton", {914, 416}},
    // PanelOption.json's Quit: anchor (0.5, 1), pivot (0.5, 1), at (0, -40), 700 x 140:
    // y 1410..1550.
    {Touch::QuitGame, "PanelOption/Card/Quit", {540, 1480}},
};

const Spot& SpotOf(Touch touch);
/// The spot a press at `at` (window pixels, window of `window` pixels) was meant for, or null.
const Spot* SpotAt(glm::vec2 at, glm::vec2 window);
/// A spot in window pixels.
glm::vec2 InWindow(const Spot& spot, glm::vec2 window);

/// The first run, from the very first start. Its pictures are "journey_<name>.png".
std::string FirstRunScript(glm::vec2 window);
/// The second run on the profile the first left.
std::string SecondRunScript(glm::vec2 window);

/// The pictures each script asks for, in order.
const std::vector<std::string>& FirstRunPictures();
const std::vector<std::string>& SecondRunPictures();

/// What the first run leaves in the profile: two videos of 100 gold, the Jogger bought for
/// 200, stage 1 won for 100 and its reward paid again by a video (the match left after RETRY
/// pays nothing and counts for nothing).
inline constexpr int kGoldLeft = 200;
inline constexpr int kMusicPercent = 25;
/// The profile stored in the folder holds that gold, the Jogger owned and chosen, stage 2
/// unlocked, the music at 25 % and the effects as they were, after one finished match; the
/// tutorial is stored as seen, beside the profile's record.
void ExpectTheProfileAsTheJourneyLeftIt(const std::filesystem::path& profile);

/// A part of a screen that the second run must show as the first run left it: the rectangle
/// (canvas units) in a picture of each run, and a picture of the first run from before the
/// change in which it must look different.
struct SameOnReturn {
    const char* first;
    const char* second;
    const char* before;  ///< null: no picture from before
    glm::vec2 min, max;
};
inline constexpr SameOnReturn kSameOnReturn[] = {
    // The gold pill (Lobby.json GoldPill: at (36, 60), 470 x 130) and the name on the plate.
    {"lobbyafter", "lobby", "lobby", {36, 60}, {506, 190}},
    {"lobbyafter", "lobby", "lobby", {220, 430}, {780, 560}},
    // The stage panel's number, title and reward (the card's top half, y 630..1290).
    {"stage2", "stage", "stage", {230, 800}, {850, 1330}},
    // The options' music percent and slider (the card, y 830..1045).
    {"options", "options", nullptr, {120, 830}, {960, 1045}},
};

}  // namespace journey
