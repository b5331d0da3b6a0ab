#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Text.h"

namespace sftest {
namespace {

/// Writes down every notification it gets, tagged with its node's name.
class Recorder : public sf::Component,
                 public sf::ui::IPointerEnterHandler,
                 public sf::ui::IPointerExitHandler,
                 public sf::ui::IPointerDownHandler,
                 public sf::ui::IPointerUpHandler,
                 public sf::ui::IPointerClickHandler,
                 public sf::ui::IBeginDragHandler,
                 public sf::ui::IDragHandler,
                 public sf::ui::IEndDragHandler {
public:
    SF_COMPONENT(Recorder)
    explicit Recorder(std::vector<std::string>* log = nullptr) : log_(log) {}
    void OnPointerEnter(sf::ui::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(sf::ui::PointerEventData&) override { Note("exit"); }
    void OnPointerDown(sf::ui::PointerEventData&) override { Note("down"); }
    void OnPointerUp(sf::ui::PointerEventData&) override { Note("up"); }
    void OnPointerClick(sf::ui::PointerEventData&) override { Note("click"); }
    void OnBeginDrag(sf::ui::PointerEventData&) override { Note("begin"); }
    void OnDrag(sf::ui::PointerEventData&) override { Note("drag"); }
    void OnEndDrag(sf::ui::PointerEventData&) override { Note("end"); }
    /// Stops writing (the log goes before the engine that tears the widgets down).
    void Detach() { log_ = nullptr; }

private:
    void Note(const char* what) {
        if (log_)
            log_->push_back(node()->name() + ":" + what);
    }
    std::vector<std::string>* log_;
};

class Dispatch : public UIWorld {
protected:
    ~Dispatch() override {
        for (Recorder* r : recorders)
            r->Detach();
    }
    /// A panel that records the notifications that reach it.
    sf::Node* Recording(const std::string& name, sf::Node* parent, const Place& p) {
        sf::Node* n = Panel(name, parent, p);
        recorders.push_back(n->AddComponent<Recorder>(&log));
        return n;
    }
    sf::ui::Button* ButtonAt(const std::string& name, sf::Node* parent, const Place& p,
                             int* clicks) {
        sf::Node* n = Panel(name, parent, p);
        auto* b = n->AddComponent<sf::ui::Button>();
        b->onClick += [clicks] { ++*clicks; };
        return b;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    static constexpr Place kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    std::vector<std::string> log;
    std::vector<Recorder*> recorders;
};

using Strings = std::vector<std::string>;

TEST_F(Dispatch, TheTopmostWidgetTakesThePointerAndHandlersBubbleUp) {
    int backClicks = 0, frontClicks = 0, otherClicks = 0;
    // Two overlapping buttons: the later sibling draws over the earlier one.
    ButtonAt("Back", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}}, &backClicks);
    sf::ui::Button* front =
        ButtonAt("Front", nullptr, {{0, 0}, {0, 0}, {0, 0}, {200, 200}, {400, 400}}, &frontClicks);
    // A label on the front button lets pointers through to it by default...
    sf::Node* label = Widget("Label", front->node(), kFull);
    label->AddComponent<sf::ui::Text>()->text = "Go";
    Tap(150, 150);  // 300, 300 canvas units: inside both
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // ...and a picture on it that takes pointers hands them up to the button.
    Panel("Icon", front->node(), kFull);
    Tap(150, 150);
    EXPECT_EQ(frontClicks, 2);
    Tap(50, 50);  // only the back one there
    EXPECT_EQ(backClicks, 1);

    // A canvas sorted above wins, even though it was made first or last.
    sf::Node* top = engine.CreateNode("Top");
    top->AddComponent<sf::ui::Canvas>()->sortOrder = 5;
    sf::Node* other = engine.CreateNode("Other", top);
    auto* rt = other->AddComponent<sf::ui::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    other->AddComponent<sf::ui::Image>();
    other->AddComponent<sf::ui::Button>()->onClick += [&] { ++otherClicks; };
    Tap(150, 150);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(frontClicks, 2);
    // Hidden, it takes nothing.
    top->SetActive(false);
    Tap(150, 150);
    EXPECT_EQ(frontClicks, 3);
}

TEST_F(Dispatch, ANestedCanvasThatOverridesTheSortingDrawsAndTakesPointersAtItsOwnOrder) {
    int boxClicks = 0, laterClicks = 0, aboveClicks = 0;
    // A box in a panel, then a full-screen button added after the panel: the later one is on
    // top, as long as the box is part of its canvas.
    sf::Node* panel = Widget("Panel", nullptr, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 600}});
    sf::ui::Button* box =
        ButtonAt("Box", panel, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200}}, &boxClicks);
    ButtonAt("Later", nullptr, kFull, &laterClicks);
    Tap(150, 150);  // 300, 300 canvas units: on the box, 200 + 100 in
    EXPECT_EQ(laterClicks, 1);
    EXPECT_EQ(boxClicks, 0);

    // Sorted apart, the box draws after the whole canvas and takes the pointer, where its
    // parents laid it out.
    auto* own = box->node()->AddComponent<sf::ui::Canvas>();
    own->overrideSorting = true;
    own->sortOrder = 5;
    Tap(150, 150);
    EXPECT_EQ(boxClicks, 1);
    Tap(60, 60);  // beside it
    EXPECT_EQ(laterClicks, 2);
    RecordingPainter painter;
    sf::ui::UISystem::Find(engine)->Draw(painter, {540, 960});
    ASSERT_FALSE(painter.calls.empty());
    const sf::ScreenRect last = painter.calls.back().rect;
    EXPECT_EQ(glm::vec4(last.x, last.y, last.width, last.height), glm::vec4(100, 100, 100, 100));

    // Below another root canvas of a higher order, that one wins; a canvas that does not
    // override stays in its parent's order.
    sf::Node* above = engine.CreateNode("Above");
    above->AddComponent<sf::ui::Canvas>()->sortOrder = 8;
    ButtonAt("Cover", above, kFull, &aboveClicks);
    Tap(150, 150);
    EXPECT_EQ(aboveClicks, 1);
    above->SetActive(false);
    own->overrideSorting = false;
    Tap(150, 150);
    EXPECT_EQ(laterClicks, 3);
    EXPECT_EQ(boxClicks, 1);
}

TEST_F(Dispatch, BlockersAndCanvasGroupsDecideWhatLiesUnderThePointer) {
    int clicks = 0;
    ButtonAt("Start", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}},
             &clicks);
    // A transparent full-screen image over everything (a transition cover) swallows it.
    sf::Node* cover = Panel("Cover", nullptr, kFull, {0, 0, 0, 0});
    Tap(270, 480);
    EXPECT_EQ(clicks, 0);
    // A group that does not block pointers lets them through to what lies behind.
    auto* group = cover->AddComponent<sf::ui::CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(270, 480);
    EXPECT_EQ(clicks, 1);
    // A blocking but uninteractable group over the button still catches the touch.
    group->blocksRaycasts = true;
    group->SetInteractable(false);
    Tap(270, 480);
    EXPECT_EQ(clicks, 1);
    cover->SetActive(false);
    Tap(270, 480);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Dispatch, EnterExitDownUpClickAndDragInOrder) {
    sf::Node* a = Recording("A", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400}});
    Recording("B", nullptr, {{0, 0}, {0, 0}, {0, 0}, {600, 0}, {400, 400}});
    sf::Node* child = Widget("AChild", a, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
    child->AddComponent<sf::ui::Image>();

    // The mouse hovers: into A's child (enter for the child, then for A), to A, over to B.
    Move(20, 20);
    Frame();
    EXPECT_EQ(Take(), (Strings{"A:enter"}));  // the child has no handlers; A does
    Move(150, 150);
    Frame();
    EXPECT_EQ(Take(), Strings{});  // still inside A
    Move(350, 100);
    Frame();
    EXPECT_EQ(Take(), (Strings{"A:exit", "B:enter"}));

    // A press and release over B clicks it.
    Down(350, 100);
    Up(350, 100);
    Frame();
    EXPECT_EQ(Take(), (Strings{"B:down", "B:up", "B:click"}));

    // Moving less than the drag threshold is no drag; more begins one; the release ends it
    // and a drag is no click.
    Down(350, 100);
    Move(355, 100);
    Frame();
    EXPECT_EQ(Take(), (Strings{"B:down"}));
    Move(380, 100);
    Move(390, 110);
    Frame();
    EXPECT_EQ(Take(), (Strings{"B:begin", "B:drag", "B:drag"}));
    Up(100, 100);  // released over A: the release first, then the mouse moves on
    Frame();
    EXPECT_EQ(Take(), (Strings{"B:up", "B:end", "B:exit", "A:enter"}));
}

TEST_F(Dispatch, TouchesAreFollowedOneByOneAndLeaveWhenLifted) {
    int left = 0, right = 0;
    ButtonAt("Left", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400}}, &left);
    ButtonAt("Right", nullptr, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {400, 400}}, &right);
    // Finger 1 holds the left button while finger 2 taps the right one twice.
    Down(50, 900, 1);
    Frame();
    Tap(500, 900, 2);
    Tap(500, 900, 2);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(events->IsPointerOverWidget(1));
    Up(50, 900, 1);
    Frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(events->GetPointerData(1), nullptr);  // a lifted finger is forgotten
    // A press that slides off the button before the release is no click.
    Down(50, 900, 3);
    Move(300, 500, 3);
    Up(300, 500, 3);
    Frame();
    EXPECT_EQ(left, 1);
}

TEST_F(Dispatch, APressSelectsTheSelectableAndElsewhereClearsIt) {
    int clicks = 0;
    sf::ui::Button* b =
        ButtonAt("B", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}}, &clicks);
    Panel("Back", nullptr, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 200}});
    Tap(50, 50);
    EXPECT_EQ(events->currentSelectedGameObject(), b->node());
    EXPECT_EQ(b->currentSelectionState(), sf::ui::Selectable::SelectionState::Selected);
    Tap(530, 950);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    // Changing the selection from inside a selection change is refused.
    struct Reselect : sf::Component, sf::ui::ISelectHandler {
        SF_COMPONENT(Reselect)
        void OnSelect(sf::ui::BaseEventData& d) override {
            d.eventSystem->SetSelectedGameObject(nullptr);
        }
    };
    b->node()->AddComponent<Reselect>();
    sf::LogCapture capture;
    events->SetSelectedGameObject(b->node());
    EXPECT_EQ(events->currentSelectedGameObject(), b->node());
    EXPECT_TRUE(capture.Contains("while already selecting", sf::LogLevel::Error));
    EXPECT_FALSE(events->alreadySelecting());
}

}  // namespace
}  // namespace sftest
