#include <gtest/gtest.h>

#include "platform/ui/UITestSupport.h"
#include "ui/framework/UISwiper.h"

namespace sftest {
namespace {

using Brindle::UI::UISwiper;

/// Three pages side by side in one content strip, swiped on a 540-pixel-wide screen. Frames
/// of 1/64 s and a settling of 127/256 s keep the frame in which the settling ends clear of
/// rounding: t passes 1 in the 32nd frame.
class Swiper : public UIWorld {
protected:
    Swiper() : UIWorld(Settings(1.0f / 64.0f)) {
        // Three screens wide, its left edge (the pivot) at the screen's.
        content = Panel("Pages", nullptr, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {3 * 1080, 0}},
                        {1, 1, 1, 0});
        swiper = content->AddComponent<UISwiper>();
        EXPECT_FLOAT_EQ(swiper->threshold, 0.2f);
        EXPECT_FLOAT_EQ(swiper->duration, 0.5f);
        swiper->duration = 127.0f / 256.0f;
        swiper->totalPages = 3;
        swiper->onFlip += [this] { flips.push_back(engine.frameCount()); };
        Frame();  // the resting location is taken before the first frame
    }
    float X() const { return content->GetComponent<sf::ui::RectTransform>()->position().x; }
    /// Drags from the middle of the screen by dx pixels and lets go.
    void Swipe(float dx) {
        Down(270, 480);
        Move(270 + dx / 2, 480);
        Move(270 + dx, 480);
        Up(270 + dx, 480);
        Frame();
    }
    /// Frames until the content stands at x; returns that frame's number.
    uint64_t SettleAt(float x) {
        for (int i = 0; i < 60; ++i) {
            if (std::abs(X() - x) < 1e-3f)
                return engine.frameCount();
            Frame();
        }
        ADD_FAILURE() << "never reached " << x << ", stands at " << X();
        return 0;
    }

    sf::Node* content = nullptr;
    UISwiper* swiper = nullptr;
    std::vector<uint64_t> flips;
};

TEST_F(Swiper, AShortSwipeSettlesBackAndFlipsOneFrameAfterTheSettling) {
    const uint64_t released = engine.frameCount() + 1;
    Swipe(-100);  // 0.185 screen widths to the left: short of the 0.2 threshold
    EXPECT_EQ(swiper->currentPage, 0);
    EXPECT_GT(X(), -100);  // the first settling step already moved it back a little
    const uint64_t reached = SettleAt(0);
    EXPECT_EQ(reached - released, 31u);  // the release frame took the first step
    EXPECT_TRUE(flips.empty());
    Frame();
    ASSERT_EQ(flips.size(), 1u);
    EXPECT_EQ(flips[0], reached + 1);
}

TEST_F(Swiper, PagesTurnWithinTheirRangeOnly) {
    Swipe(-200);  // left: the next page
    EXPECT_EQ(swiper->currentPage, 1);
    SettleAt(-540);
    Swipe(-200);
    SettleAt(-1080);
    EXPECT_EQ(swiper->currentPage, 2);
    Swipe(-300);  // left on the last page: back to it
    EXPECT_EQ(swiper->currentPage, 2);
    SettleAt(-1080);
    Swipe(200);  // right: the previous page
    EXPECT_EQ(swiper->currentPage, 1);
    SettleAt(-540);
    Swipe(200);
    Swipe(200);  // right on page 0, a frame later: both settlings run to their end
    SettleAt(0);
    EXPECT_EQ(swiper->currentPage, 0);
    engine.RunFor(0.1f);
    EXPECT_NEAR(X(), 0, 1e-3f);
    EXPECT_EQ(flips.size(), 6u);  // each settling raises its own
}

TEST_F(Swiper, SetPageJumpsAndKeepsTheRestingLocation) {
    swiper->SetPage(2);
    EXPECT_EQ(swiper->currentPage, 2);
    EXPECT_NEAR(X(), -1080, 1e-3f);  // at once, two screen widths to the left
    Frame();
    EXPECT_NEAR(X(), -1080, 1e-3f);
    // The resting location is still page 0's: a short swipe settles back there.
    Swipe(-50);
    SettleAt(0);
    EXPECT_EQ(swiper->currentPage, 2);
}

}  // namespace
}  // namespace sftest
