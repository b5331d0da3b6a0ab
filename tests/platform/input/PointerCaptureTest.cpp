#include <string>
#include <vector>

#include "InputFixture.h"

namespace {

using sf::PointerPhase;

/// The pointer events listeners of the input system hear, as "phase id" texts.
class PointerCapture : public sftest::InputFixture {
protected:
    PointerCapture() {
        input.onPointer.AddListener([this](const sf::PointerEvent& e) {
            static const char* const kPhases[] = {"down", "move", "up", "cancel"};
            heard.push_back(std::string(kPhases[static_cast<int>(e.phase)]) + " " +
                            std::to_string(e.id));
        });
    }
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
    using List = std::vector<std::string>;
    std::vector<std::string> heard;
};

TEST_F(PointerCapture, ListenersLetGoOfHeldPointersAndHearNothingUntilTheyAreLifted) {
    SendPointer(PointerPhase::Down, 10, 10, 1);
    SendPointer(PointerPhase::Move, 20, 10, 0);  // the mouse hovering
    Frame();
    EXPECT_EQ(Heard(), (List{"down 1", "move 0"}));

    // The held finger is cancelled for the listeners at once; nothing more is heard of it.
    input.CapturePointers();
    EXPECT_TRUE(input.pointersCaptured());
    EXPECT_EQ(Heard(), (List{"cancel 1"}));
    SendPointer(PointerPhase::Move, 15, 10, 1);
    SendPointer(PointerPhase::Down, 30, 30, 2);
    SendPointer(PointerPhase::Up, 30, 30, 2);
    SendPointer(PointerPhase::Move, 40, 10, 0);
    SendPointer(PointerPhase::Down, 50, 50, 3);
    Frame();
    EXPECT_EQ(Heard(), List{});
    // The capturer still reads every pointer: the tap of finger 2, the held fingers 1 and 3.
    ASSERT_NE(input.FindPointer(2), nullptr);
    EXPECT_TRUE(input.FindPointer(2)->up);
    EXPECT_TRUE(input.FindPointer(1)->held);
    EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(15, 10));
    EXPECT_TRUE(input.FindPointer(3)->down);

    // Captures nest: one release leaves it captured.
    input.CapturePointers();
    input.ReleasePointers();
    EXPECT_TRUE(input.pointersCaptured());
    input.ReleasePointers();
    EXPECT_FALSE(input.pointersCaptured());
    input.ReleasePointers();  // one too many does nothing
    EXPECT_FALSE(input.pointersCaptured());

    // Fingers pressed before the capture ended stay away until lifted; new ones are heard.
    SendPointer(PointerPhase::Move, 16, 10, 1);
    SendPointer(PointerPhase::Up, 50, 50, 3);
    SendPointer(PointerPhase::Up, 16, 10, 1);
    SendPointer(PointerPhase::Move, 41, 10, 0);
    SendPointer(PointerPhase::Down, 60, 60, 4);
    SendPointer(PointerPhase::Down, 70, 70, 1);
    Frame();
    EXPECT_EQ(Heard(), (List{"move 0", "down 4", "down 1"}));
}

TEST_F(PointerCapture, APauseDuringACaptureForgetsTheHiddenFingers) {
    SendPointer(PointerPhase::Down, 10, 10, 1);
    Frame();
    input.CapturePointers();
    input.ReleasePointers();
    Heard();
    // The background takes the finger away: nothing is heard, and the next press of that id is.
    input.Inject(sf::PauseEvent{true});
    input.Inject(sf::PauseEvent{false});
    Frame();
    SendPointer(PointerPhase::Down, 20, 20, 1);
    Frame();
    EXPECT_EQ(Heard(), (List{"down 1"}));
}

}  // namespace
