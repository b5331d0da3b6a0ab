#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Text.h"
#include "platform/ui/UITestSupport.h"
#include "ui/framework/UIButtonBase.h"
#include "ui/framework/UITabButton.h"

namespace sftest {
namespace {

using Brindle::UI::UIButtonBase;
using Brindle::UI::UIButtonBaseOf;

/// Counts the hooks a subclass gets.
class HookedButton : public UIButtonBase {
public:
    SF_COMPONENT(HookedButton)
    int clicked = 0, pointDown = 0, pointEnter = 0;
    std::vector<sf::Node*> clickedWith;

protected:
    void OnClicked(sf::Node* value) override {
        ++clicked;
        clickedWith.push_back(value);
    }
    void OnPointDown(sf::ui::PointerEventData&) override { ++pointDown; }
    void OnPointEnter(sf::ui::PointerEventData&) override { ++pointEnter; }
};

class ButtonWrappers : public UIWorld {
protected:
    HookedButton* MakeButton(const char* name, const Place& p) {
        sf::Node* n = Panel(name, nullptr, p);
        n->AddComponent<sf::ui::Button>();
        return n->AddComponent<HookedButton>();
    }
    /// Calls the dispatcher's pointer-down entry point with a given button.
    static void PointerDown(sf::Component* c, sf::ui::PointerButton button) {
        sf::ui::PointerEventData data;
        data.button = button;
        dynamic_cast<sf::ui::IPointerDownHandler*>(c)->OnPointerDown(data);
    }
    static constexpr Place kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}};
};

TEST_F(ButtonWrappers, AClickHandsTheButtonsOwnNodeOrTheGivenValue) {
    HookedButton* button = MakeButton("Play", kCentre);
    sf::Node* other = engine.CreateNode("Other");
    std::vector<sf::Node*> first, second;
    button->onClick += [&](sf::Node* n) { first.push_back(n); };
    button->onClick += [&](sf::Node* n) { second.push_back(n); };
    Tap(270, 480);
    EXPECT_EQ(first, std::vector<sf::Node*>{button->node()});
    EXPECT_EQ(second, std::vector<sf::Node*>{button->node()});
    EXPECT_EQ(button->clickedWith, std::vector<sf::Node*>{button->node()});
    button->Click(other);
    EXPECT_EQ(first.back(), other);
    EXPECT_EQ(button->clickedWith.back(), other);

    // Without listeners a click still reaches the hook; onPress never fires.
    HookedButton* lonely = MakeButton("Lonely", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    int presses = 0;
    lonely->onPress += [&](sf::Node*) { ++presses; };
    Tap(20, 20);
    EXPECT_EQ(lonely->clicked, 1);
    button->Click();
    EXPECT_EQ(presses, 0);

    // A copy of the live button clicks itself only.
    sf::Node* copy = engine.Clone(*button->node());
    auto* twin = copy->GetComponent<HookedButton>();
    const int before = button->clicked, twinBefore = twin->clicked;  // counts copied too
    copy->GetComponent<sf::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(twin->clicked, twinBefore + 1);
    EXPECT_EQ(button->clicked, before);
}

TEST_F(ButtonWrappers, PointerNotificationsByButtonAndInteractableFlag) {
    HookedButton* button = MakeButton("Attack", kCentre);
    int leftDown = 0, rightDown = 0, leftUp = 0, enters = 0, exits = 0;
    button->onPointLeftDown += [&](sf::Node*) { ++leftDown; };
    button->onPointRightDown += [&](sf::Node*) { ++rightDown; };
    button->onPointLeftUp += [&](sf::Node*) { ++leftUp; };
    button->onPointEnter += [&](sf::Node*) { ++enters; };
    button->onPointExit += [&](sf::Node*) { ++exits; };

    Down(270, 480, 1);
    Up(270, 480, 1);
    Frame();
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(leftDown, 1);
    EXPECT_EQ(leftUp, 1);
    EXPECT_EQ(exits, 1);  // a lifted finger leaves
    PointerDown(button, sf::ui::PointerButton::Secondary);
    EXPECT_EQ(rightDown, 1);
    // The middle button reaches the hook and raises nothing.
    PointerDown(button, sf::ui::PointerButton::Middle);
    EXPECT_EQ(button->pointDown, 3);
    EXPECT_EQ(leftDown + rightDown, 2);

    // The widget's own flag off: pointer notifications are dropped, hooks included.
    button->node()->GetComponent<sf::ui::Button>()->SetInteractable(false);
    Down(270, 480, 1);
    Up(270, 480, 1);
    Frame();
    EXPECT_EQ(button->pointEnter, 1);
    EXPECT_EQ(leftDown, 1);
    EXPECT_EQ(button->clicked, 1);  // the widget does not click either
}

TEST_F(ButtonWrappers, SelectionFollowsTheDispatchersGuard) {
    HookedButton* button = MakeButton("Tab", kCentre);
    EXPECT_EQ(button->eventSystem.get(), events);
    int selects = 0;
    button->onSelect += [&](sf::Node*) { ++selects; };
    EXPECT_FALSE(button->IsSelected());

    // Selected by the dispatcher (its guard set): the wrapper only reports it.
    Tap(270, 480);
    EXPECT_TRUE(button->IsSelected());
    EXPECT_EQ(selects, 1);

    // A select notification that arrives while another object is being selected leaves the
    // selection to the dispatcher and is still reported.
    struct Forward : sf::Component, sf::ui::ISelectHandler {
        SF_COMPONENT(Forward)
        sf::ui::ISelectHandler* to = nullptr;
        void OnSelect(sf::ui::BaseEventData& d) override { to->OnSelect(d); }
    };
    sf::Node* other = engine.CreateNode("Other");
    other->AddComponent<Forward>()->to = button;
    events->SetSelectedGameObject(other);
    EXPECT_EQ(events->currentSelectedGameObject(), other);
    EXPECT_EQ(selects, 2);
    // Outside a selection change it selects its own node.
    sf::ui::BaseEventData data{events};
    static_cast<sf::ui::ISelectHandler*>(button)->OnSelect(data);
    EXPECT_TRUE(button->IsSelected());
}

TEST_F(ButtonWrappers, TheDataValueComesFromAComponentOfItsKind) {
    sf::Node* node = Panel("Icon", nullptr, kCentre);
    auto* byImage = node->AddComponent<UIButtonBaseOf<sf::ui::Image*>>();
    EXPECT_EQ(byImage->GetData(), node->GetComponent<sf::ui::Image>());
    auto* byText = node->AddComponent<UIButtonBaseOf<sf::Ref<sf::ui::Text>>>();
    EXPECT_FALSE(byText->GetData());  // no such component: none
    // Not a component kind: the lookup fails and the value set before creation stays.
    sf::Node* later = engine.CreateNode("Later");
    later->SetActive(false);
    auto* byInt = later->AddComponent<UIButtonBaseOf<int>>();
    byInt->SetData(7);
    later->SetActive(true);
    EXPECT_EQ(byInt->GetData(), 7);
    // Without a widget the pointer notifications are dropped, and no click comes.
    PointerDown(byInt, sf::ui::PointerButton::Primary);
}

TEST_F(ButtonWrappers, TabButtonsShowFocusOnWhatIsThere) {
    sf::Node* node = Panel("Tab", nullptr, kCentre);
    node->AddComponent<sf::ui::Button>();
    auto* tab = node->AddComponent<Brindle::UI::UITabButton>();
    tab->FocusOn();  // nothing set: nothing to do
    auto* label = Widget("Label", node, kCentre)->AddComponent<sf::ui::Text>();
    auto* mark = Panel("Mark", node, kCentre)->GetComponent<sf::ui::Image>();
    tab->textLabel = label;
    tab->imgLabel = {mark, nullptr};
    tab->focusOnTextColor = {1, 0, 0, 1};
    tab->focusOutTextColor = {0, 0, 1, 1};
    tab->focusOnImageColor = {0, 1, 0, 1};
    tab->focusOutImageColor = {0.5f, 0.5f, 0.5f, 1};

    tab->FocusOut();
    EXPECT_FALSE(mark->node()->activeSelf());
    EXPECT_EQ(mark->color, tab->focusOutImageColor);
    EXPECT_EQ(label->color, tab->focusOutTextColor);
    tab->useSetFocusImageColor = false;
    tab->FocusOn();
    EXPECT_TRUE(mark->node()->activeSelf());
    EXPECT_EQ(mark->color, tab->focusOutImageColor);  // left alone
    EXPECT_EQ(label->color, tab->focusOnTextColor);
    tab->SetTitle("Shop");
    EXPECT_EQ(label->text, "Shop");
    tab->SetImage("UI/Tab");
    EXPECT_EQ(node->GetComponent<sf::ui::Image>()->sprite, "UI/Tab");
}

}  // namespace
}  // namespace sftest
