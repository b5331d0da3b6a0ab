// The looks of buttons: they follow the pointer, the button's flag and the canvas groups above
// it, and are worked out again only when one of those changed, before the widgets are drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"

namespace sftest {
namespace {

using State = sf::ui::Selectable::SelectionState;

// The button sits under two nested groups, outer on the panel and inner on the row, so a test can
// change its look from either level or through its own flag. The last three colours differ from
// one another, so a drawn tint tells those states apart.
class Looks : public UIWorld {
protected:
    Looks() {
        panel = Widget("Panel", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        outer = panel->AddComponent<sf::ui::CanvasGroup>();
        row = Widget("Row", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        inner = row->AddComponent<sf::ui::CanvasGroup>();
        sf::Node* n =
            Panel("Button", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}});
        button = n->AddComponent<sf::ui::Button>();
        button->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
        button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        button->colors.disabledColor = {0.7f, 0.7f, 0.7f, 0.5f};
    }

    /// The tint the button's image is drawn with.
    sf::ui::Color Drawn() {
        // Finds the button by its drawn width alone, so nothing else drawn in these tests may be
        // 150 pixels wide. Panel and row carry no image and add no paint call.
        for (const PaintCall& c : Draw())
            if (c.rect.width == 150.0f)  // 300 canvas units on a half-size screen
                return c.color;
        ADD_FAILURE() << "the button was not drawn";
        return sf::ui::Color(0.0f);
    }
    sf::ui::Color TintOf(State s) const {
        switch (s) {
            case State::Normal:
            // Selected shares the normal colour, so a tint cannot tell the two apart; that takes
            // currentSelectionState().
            case State::Selected:
                return button->colors.normalColor;
            case State::Highlighted:
                return button->colors.highlightedColor;
            case State::Pressed:
                return button->colors.pressedColor;
            case State::Disabled:
                return button->colors.disabledColor;
        }
        return {};
    }

    sf::Node* panel = nullptr;
    sf::Node* row = nullptr;
    sf::ui::CanvasGroup* outer = nullptr;
    // The engine tears down what these pointers refer to. Once a test destroys this group, the
    // pointer dangles and must not be used again.
    sf::ui::CanvasGroup* inner = nullptr;
    sf::ui::Button* button = nullptr;
};

TEST_F(Looks, FollowThePointerAndTheFlagAndAreLeftAloneWhileNothingChanges) {
    Frame();
    EXPECT_EQ(Drawn(), TintOf(State::Normal));
    EXPECT_EQ(sf::ui::UISystem::Of(engine).changedLookCount(), 0u);

    // Nothing works the look out again while nothing changes: a tint put there by hand stays.
    sf::ui::Image* image = button->image();
    // Green is no state's colour. If looks were reapplied every frame, the normal tint would
    // replace it within the 30 frames below.
    image->SetTint({0, 1, 0, 1});
    engine.RunFrames(30);
    EXPECT_EQ(Drawn(), (sf::ui::Color{0, 1, 0, 1}));

    Move(270, 480);
    Frame();
    // Frame() handles the pointer but leaves the look waiting, so the count is read before
    // Drawn(), whose drawing works it out.
    EXPECT_EQ(sf::ui::UISystem::Of(engine).changedLookCount(), 1u);
    EXPECT_EQ(Drawn(), TintOf(State::Highlighted));
    Down(270, 480);
    Frame();
    EXPECT_EQ(Drawn(), TintOf(State::Pressed));
    Up(270, 480);
    Frame();
    // The mouse still hovers over the button here, so being selected outranks being highlighted.
    EXPECT_EQ(button->currentSelectionState(), State::Selected);
    EXPECT_EQ(Drawn(), TintOf(State::Selected));
    button->SetInteractable(false);
    // No Frame() is needed in between: drawing brings a waiting look up to date first.
    EXPECT_EQ(Drawn(), TintOf(State::Disabled));
    button->SetInteractable(true);
    EXPECT_EQ(Drawn(), TintOf(State::Selected));
}

// The steps run in order on one button, each starting from what the previous one left, so they
// cannot be reordered. The outer group stays off from the first step to the last, which is why the
// button is disabled whenever nothing shields it.
TEST_F(Looks, FollowEveryChangeOfTheCanvasGroupsAbove) {
    struct Step {
        const char* what;
        std::function<void()> change;
        State expected;
    };
    // Declared outside the table because one step sets it and the next destroys that group; the
    // lambdas capture it by reference and read it only when run.
    sf::ui::CanvasGroup* added = nullptr;
    const std::vector<Step> steps = {
        {"the outer group turns it off", [&] { outer->SetInteractable(false); }, State::Disabled},
        {"the inner group ignores the outer", [&] { inner->SetIgnoreParentGroups(true); },
         State::Normal},
        {"the inner group is switched off", [&] { inner->SetEnabled(false); }, State::Disabled},
        {"and on again", [&] { inner->SetEnabled(true); }, State::Normal},
        {"the inner group is destroyed", [&] { engine.DestroyImmediate(inner); }, State::Disabled},
        {"a group is added on the button",
         [&] {
             added = button->node()->AddComponent<sf::ui::CanvasGroup>();
             added->SetIgnoreParentGroups(true);
         },
         State::Normal},
        {"that group goes at the end of the frame", [&] { engine.Destroy(added); },
         State::Disabled},
        {"the button moves out of the groups", [&] { button->node()->SetParent(canvasNode); },
         State::Normal},
        {"and back under them", [&] { button->node()->SetParent(row); }, State::Disabled},
        {"the panel is hidden and the outer group turned on",
         [&] {
             // The outer group changes while the button is inactive, so the new state must still
             // show once the panel is back.
             panel->SetActive(false);
             outer->SetInteractable(true);
             panel->SetActive(true);
         },
         State::Normal},
    };
    Frame();
    for (const Step& step : steps) {
        step.change();
        // The deferred Destroy() takes effect only when a frame ends, so the state is checked
        // after one.
        Frame();
        EXPECT_EQ(button->currentSelectionState(), step.expected) << step.what;
        EXPECT_EQ(Drawn(), TintOf(step.expected)) << step.what;
    }
}

TEST_F(Looks, SpriteSwapShowsThePictureOfTheState) {
    button->transition = sf::ui::Transition::SpriteSwap;
    button->spriteState.pressedSprite = "UI/pressed";
    button->spriteState.disabledSprite = "UI/disabled";
    button->image()->sprite = "UI/normal";
    // Draws afresh on each call. The fallback text matches no expected sprite, so a missing button
    // fails the comparison.
    auto sprite = [&] {
        for (const PaintCall& c : Draw())
            if (c.rect.width == 150.0f)
                return c.sprite;
        return std::string("not drawn");
    };
    Frame();
    EXPECT_EQ(sprite(), "UI/normal");
    Down(270, 480);
    Frame();
    EXPECT_EQ(sprite(), "UI/pressed");
    Up(270, 480);
    Frame();
    // The button is now selected, and this test sets no sprite for that state, so the image's own
    // picture returns.
    EXPECT_EQ(sprite(), "UI/normal");
    outer->SetInteractable(false);
    EXPECT_EQ(sprite(), "UI/disabled");
}

// A button switched off before it ever woke, whose look was asked for meanwhile (a canvas group
// above changed), leaves the list of looks to work out when it is destroyed.
TEST_F(Looks, AButtonThatNeverWokeLeavesTheListWhenDestroyed) {
    sf::Node* n =
        Panel("Asleep", row, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    // Switched off before the button is added, so the component never gets a chance to wake.
    n->SetActive(false);
    n->AddComponent<sf::ui::Button>();
    outer->SetInteractable(false);
    // Only a lower bound, since the fixture's own button hangs under the same group and may be
    // waiting too.
    EXPECT_GE(sf::ui::UISystem::Of(engine).changedLookCount(), 1u);
    engine.Destroy(n);
    Frame();
    Draw();  // works the looks out: a destroyed button there would be read after its end
    EXPECT_EQ(sf::ui::UISystem::Of(engine).changedLookCount(), 0u);
}

}  // namespace
}  // namespace sftest
