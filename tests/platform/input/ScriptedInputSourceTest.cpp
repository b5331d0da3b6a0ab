/*
 * Checks a source that plays timed input from a text script, both through a running engine and by
 * looking at the parsed entries alone. A script is loaded or built with Add, and each poll then
 * delivers the entries whose time has come. Time starts at the first poll the source sees and
 * starts again after a wait. The engine tests count frames of 1/60 s exactly, so adding or
 * removing a Frame call shifts the checks that come after it. The parse tests need no engine: they
 * compare entries and logged warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "InputFixture.h"
#include "platform/core/Log.h"
#include "platform/input/ScriptedInputSource.h"

namespace {

using sf::Key;
using sftest::InputFixture;

using ScriptedInput = InputFixture;

TEST_F(ScriptedInput, EventsArriveInTheFirstFrameAtOrAfterTheirTime) {
    auto& script = input.AddSource<sf::ScriptedInputSource>();
    // Indentation, blank lines and text after # are ignored, which leaves eight entries.
    ASSERT_TRUE(script.Load(R"(
        # walk left for a while, then tap with the mouse
        0.00 key down Left
        0.50 key up Left
        0.50 key down right      # names are case-insensitive
        1.20 pointer down 100 200
        1.25 pointer up 100 200
        2.00 axis Horizontal 0.7
        2.00 key up Right
        3.00 quit
    )"));
    EXPECT_EQ(script.pendingCount(), 8u);
    EXPECT_DOUBLE_EQ(script.duration(), 3.0);

    // Frame n (from 1) polls at (n - 1) / 60 s.
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    engine.RunFrames(29);  // frames 2..30: up to 29/60 s
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1);
    Frame();  // frame 31 polls at 0.5 s: release and press in one frame
    EXPECT_TRUE(input.GetKeyUp(Key::Left));
    EXPECT_TRUE(input.GetKeyDown(Key::Right));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1);

    engine.RunFrames(41);  // frame 72 polls at 71/60 s
    EXPECT_EQ(input.GetPointerCount(), 0);
    Frame();  // 72/60 = 1.2 s
    ASSERT_EQ(input.GetPointerCount(), 1);
    EXPECT_TRUE(input.GetPointer(0).down);
    // Frames 74 and 75 poll at 73/60 and 74/60 s, about 1.233 s at the latest, so the release at
    // 1.25 s is not due yet.
    engine.RunFrames(2);  // 1.25 s falls in frame 76 (75/60 s)
    EXPECT_TRUE(input.GetPointer(0).held);
    Frame();
    EXPECT_TRUE(input.GetPointer(0).up);

    engine.RunFrames(45);  // frame 121 polls at 2.0 s
    // The value 0.7 shows only because Right is released at the same time; a key still held would
    // count as 1 and outweigh it.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.7f);
    EXPECT_FALSE(engine.quitRequested());
    // Frame 181 polls at 180/60 = 3.0 s, the time of the quit line.
    engine.RunFrames(60);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptedInput, TimesCountFromTheFirstPollTheSourceSees) {
    // These frames pass before the source exists. If times counted from the start of the engine,
    // both keys would be overdue at the source's first poll.
    engine.RunFrames(100);
    auto& script = input.AddSource<sf::ScriptedInputSource>();
    script.Add(0.1, sf::KeyEvent{Key::K, true});
    script.Add(0.0, sf::KeyEvent{Key::J, true});  // added out of order: sorted by time
    Frame();
    EXPECT_TRUE(input.GetKey(Key::J));
    EXPECT_FALSE(input.GetKey(Key::K));
    // The last of these polls comes 5/60 s after the start, about 0.083 s, which is still short of
    // 0.1.
    engine.RunFrames(5);
    EXPECT_FALSE(input.GetKey(Key::K));
    Frame();  // 6/60 s after the start
    EXPECT_TRUE(input.GetKeyDown(Key::K));
}

TEST_F(ScriptedInput, AWaitHoldsTheScriptAndTheLinesAfterItCountFromItsEnd) {
    auto& script = input.AddSource<sf::ScriptedInputSource>();
    bool panelShown = false;
    std::vector<std::string> asked;
    // The script learns whether something is shown only by asking here. Flipping panelShown thus
    // ends a wait at the next poll, and asked records whether the script has begun asking.
    script.isShown = [&](std::string_view name) {
        asked.emplace_back(name);
        return name == "Panel" && panelShown;
    };
    ASSERT_TRUE(script.Load(R"(
        0.10 screenshot title
        0.60 key down J           # above the wait: played before it holds, though later
        0.50 wait shown Panel
        0.00 key down K           # below it: 0.00 s after the panel showed
        0.00 screenshot panel
        0.50 key up K
        0.25 wait hidden Panel
        0.00 quit
    )"));
    Frame();
    EXPECT_TRUE(script.TakeScreenshots().empty());
    // 33 frames have run, so the last poll was at about 0.533 s: past the wait's 0.50 but before
    // J's 0.60. An entry written above a wait has to play before the wait may hold.
    engine.RunFrames(32);  // 32/60 s: the first picture; the wait's time has come, but not J's
    EXPECT_EQ(script.TakeScreenshots(), std::vector<std::string>{"title"});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(script.waiting(), nullptr);

    engine.RunFrames(60);  // J, then held, asking every frame
    EXPECT_TRUE(input.GetKey(Key::J));
    EXPECT_FALSE(asked.empty());
    ASSERT_NE(script.waiting(), nullptr);
    EXPECT_EQ(script.waiting()->name, "Panel");
    EXPECT_EQ(script.waiting()->line, 4);
    EXPECT_FALSE(input.GetKey(Key::K));

    panelShown = true;
    Frame();  // the wait ends and the line at 0.00 after it plays in the same frame
    EXPECT_TRUE(input.GetKeyDown(Key::K));
    // Only the new name is returned: taking the screenshots also empties the list, so title does
    // not come back.
    EXPECT_EQ(script.TakeScreenshots(), std::vector<std::string>{"panel"});
    EXPECT_EQ(script.waiting(), nullptr);
    // The last of these polls is 29/60 s after the wait ended, one frame before the release of K
    // is due at 0.50.
    engine.RunFrames(29);
    EXPECT_TRUE(input.GetKey(Key::K));
    Frame();  // 30 frames, 0.5 s after the wait
    EXPECT_TRUE(input.GetKeyUp(Key::K));

    // The second wait is due 0.25 s after the first one ended, and the panel is still there.
    engine.RunFrames(60);
    ASSERT_NE(script.waiting(), nullptr);
    EXPECT_FALSE(engine.quitRequested());
    panelShown = false;
    // With the panel gone the wait ends, and the quit at 0.00 after it plays in the same poll.
    Frame();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(script.finished());
}

// Without an isShown callback the answer is unknown, and unknown must not pass for hidden;
// otherwise the quit would play at once.
TEST_F(ScriptedInput, AWaitWithNobodyToAskHoldsForEver) {
    auto& script = input.AddSource<sf::ScriptedInputSource>();
    ASSERT_TRUE(script.Load("0 wait hidden Cover\n0 quit\n"));
    engine.RunFrames(100);
    EXPECT_FALSE(engine.quitRequested());
    ASSERT_NE(script.waiting(), nullptr);
    EXPECT_EQ(script.waiting()->kind, sf::ScriptedInputSource::Entry::Kind::WaitHidden);
}

TEST(ScriptedInputParse, EveryKindOfLineAndBadLinesLoggedBySkipping) {
    sf::ScriptedInputSource script;
    sf::LogCapture log;
    // One bad line makes Load return false, yet the good lines are kept: 20 lines minus 11 bad
    // ones leave 9 entries.
    EXPECT_FALSE(
        script.Load("0 pointer move 1.5 2 3\n"
                    "0 wheel 0 -1\n"
                    "0 button down Attack\n"
                    "0 gamepad axis LeftX -0.5 2\n"
                    "0 gamepad button up South\n"
                    "0 gamepad connect 1\n"
                    "0 resize 1080 1920\n"
                    "0 pause\n"
                    "0 resume\n"
                    "0 key down Banana\n"  // 10: unknown key
                    "-1 quit\n"            // 11: negative time
                    "0.5\n"                // 12: no event
                    "x key down A\n"       // 13: no time
                    "0 pointer down 1\n"   // 14: missing y
                    "0 dance\n"            // 15: unknown event
                    "0 resize 0 10\n"      // 16: not a size
                    "0 wait shown\n"       // 17: no name
                    "0 wait seen Panel\n"  // 18: neither shown nor hidden
                    "0 screenshot ../x\n"  // 19: a name that could reach another folder
                    "0 screenshot\n"));    // 20: no name
    ASSERT_EQ(script.entries().size(), 9u);
    // These entries share the time 0, so reading them by index relies on equal times keeping the
    // order in which they were written.
    const auto& e = script.entries();
    const auto& move = std::get<sf::PointerEvent>(e[0].event);
    EXPECT_EQ(move.phase, sf::PointerPhase::Move);
    // The id is the optional last number, after x and y; the gamepad axis line ends with its pad
    // number in the same way.
    EXPECT_EQ(move.id, 3);
    EXPECT_EQ(move.position, glm::vec2(1.5f, 2));
    EXPECT_EQ(std::get<sf::WheelEvent>(e[1].event).delta, glm::vec2(0, -1));
    EXPECT_EQ(std::get<sf::VirtualButtonEvent>(e[2].event).name, "Attack");
    const auto& axis = std::get<sf::GamepadAxisEvent>(e[3].event);
    EXPECT_EQ(axis.pad, 2);
    EXPECT_EQ(axis.axis, sf::GamepadAxis::LeftX);
    EXPECT_FLOAT_EQ(axis.value, -0.5f);
    EXPECT_FALSE(std::get<sf::GamepadButtonEvent>(e[4].event).down);
    EXPECT_TRUE(std::get<sf::GamepadConnectionEvent>(e[5].event).connected);
    EXPECT_EQ(std::get<sf::ResizeEvent>(e[6].event).height, 1920);
    EXPECT_TRUE(std::get<sf::PauseEvent>(e[7].event).paused);
    EXPECT_FALSE(std::get<sf::PauseEvent>(e[8].event).paused);

    EXPECT_EQ(log.Count(sf::LogLevel::Warning), 11u);
    EXPECT_TRUE(log.Contains("[Input] script line 10: unknown key 'Banana'"));
    for (int line : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_TRUE(log.Contains("script line " + std::to_string(line) + ":")) << line;
}

TEST(ScriptedInputParse, LoadsAFile) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("stillfire_input_" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadFile reads it. The \r\n line ends must not become part of the key name.
    std::ofstream(path) << "0.25 key down Space\r\n0.5 key up Space\r\n";
    sf::ScriptedInputSource script;
    EXPECT_TRUE(script.LoadFile(path));
    EXPECT_EQ(script.entries().size(), 2u);
    std::filesystem::remove(path);

    sf::LogCapture log;
    // The file was just removed, so this is the case of a script that can't be read: an error is
    // logged, not a warning.
    EXPECT_FALSE(script.LoadFile(path));
    EXPECT_TRUE(log.Contains("cannot read input script", sf::LogLevel::Error));
}

}  // namespace
