/*
 * Checks how pointer and wheel events become per-frame pointer state. Events wait in a queue until
 * Frame polls; the poll passes them to the onPointer listeners and folds them into the list of
 * pointers, where down, up and delta describe that one frame. Id 0 is the mouse, which also has a
 * position while nothing is pressed, and the other ids used here are touches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"

namespace {

using sf::PointerPhase;
using sftest::InputFixture;

using Pointers = InputFixture;

TEST_F(Pointers, DownDragUpAcrossFrames) {
    SendPointer(PointerPhase::Down, 100, 200);
    Frame();
    ASSERT_EQ(input.GetPointerCount(), 1);
    // This is a copy of the state, so it has to be fetched again after each Frame to see changes.
    sf::Pointer p = input.GetPointer(0);
    EXPECT_EQ(p.id, 0);
    EXPECT_TRUE(p.down && p.held && !p.up);
    EXPECT_EQ(p.position, glm::vec2(100, 200));
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));

    SendPointer(PointerPhase::Move, 110, 200);
    SendPointer(PointerPhase::Move, 130, 190);
    Frame();
    p = input.GetPointer(0);
    EXPECT_TRUE(!p.down && p.held && !p.up);
    EXPECT_EQ(p.position, glm::vec2(130, 190));
    // Measured from the last frame's position: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(p.delta, glm::vec2(30, -10));  // both moves of the frame
    EXPECT_EQ(p.pressPosition, glm::vec2(100, 200));

    Frame();
    EXPECT_EQ(input.GetPointer(0).delta, glm::vec2(0, 0));

    SendPointer(PointerPhase::Up, 140, 190);
    Frame();
    ASSERT_EQ(input.GetPointerCount(), 1);  // released this frame: still listed
    p = input.GetPointer(0);
    EXPECT_TRUE(!p.down && !p.held && p.up && !p.cancelled);
    EXPECT_EQ(p.position, glm::vec2(140, 190));
    Frame();
    EXPECT_EQ(input.GetPointerCount(), 0);
    EXPECT_EQ(input.FindPointer(0), nullptr);
}

TEST_F(Pointers, SeveralTouchesByIdAndHover) {
    SendPointer(PointerPhase::Move, 5, 5);  // mouse hover: a position, no pointer
    Frame();
    EXPECT_EQ(input.GetPointerCount(), 0);
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 5));

    SendPointer(PointerPhase::Down, 10, 10, 1);
    SendPointer(PointerPhase::Down, 300, 400, 2);
    Frame();
    ASSERT_EQ(input.GetPointerCount(), 2);
    EXPECT_EQ(input.FindPointer(2)->position, glm::vec2(300, 400));
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 5));  // touches are not the mouse

    SendPointer(PointerPhase::Up, 10, 10, 1);
    SendPointer(PointerPhase::Move, 310, 400, 2);
    SendPointer(PointerPhase::Up, 0, 0, 7);  // never went down: ignored
    Frame();
    EXPECT_TRUE(input.FindPointer(1)->up);
    EXPECT_EQ(input.FindPointer(2)->position, glm::vec2(310, 400));
    EXPECT_EQ(input.FindPointer(7), nullptr);
    // The lifted finger 1 drops out now and finger 2 moves to index 0. An index is therefore no
    // lasting handle on a pointer; the id is.
    Frame();
    ASSERT_EQ(input.GetPointerCount(), 1);
    EXPECT_EQ(input.GetPointer(0).id, 2);
}

TEST_F(Pointers, TapInsideOneFrameAndListenersSeeEventsInOrder) {
    std::vector<sf::PointerPhase> seen;
    input.onPointer += [&](const sf::PointerEvent& e) { seen.push_back(e.phase); };
    SendPointer(PointerPhase::Down, 1, 1, 3);
    SendPointer(PointerPhase::Up, 1, 1, 3);
    SendPointer(PointerPhase::Up, 1, 1, 3);  // a second lift is not passed on
    Frame();
    const sf::Pointer* p = input.FindPointer(3);
    ASSERT_NE(p, nullptr);
    // A tap shorter than a frame keeps both edges, though the pointer is no longer held by the
    // time of the poll.
    EXPECT_TRUE(p->down && p->up && !p->held);
    EXPECT_EQ(seen, (std::vector<PointerPhase>{PointerPhase::Down, PointerPhase::Up}));
}

TEST_F(Pointers, WheelCountsOneFrame) {
    input.Inject(sf::WheelEvent{{0, 1}});
    input.Inject(sf::WheelEvent{{0, 2}});
    Frame();
    // Wheel steps within a frame add up: 1 + 2 = 3.
    EXPECT_EQ(input.mouseWheel(), glm::vec2(0, 3));
    Frame();
    EXPECT_EQ(input.mouseWheel(), glm::vec2(0, 0));
}

}  // namespace
