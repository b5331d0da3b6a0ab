/*
 * Opens and closes panels directly, with arguments and through events bound in scene data, and
 * checks their state, first-time initialisation and announcements. Small subclasses count
 * initialisations or record what their opening saw. The fixture's tests build panels in code,
 * while the last test loads a template and clones it before use, so that one panel's events drive
 * the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIFrameworkTypes.h"

namespace {

using Brindle::UI::UIBase;
using Brindle::UI::UIBaseOf;
using State = UIBase::State;

class CountingPanel : public UIBase {
public:
    SF_COMPONENT(CountingPanel)
    int initializations = 0;

protected:
    void OnInitialize() override { ++initializations; }
};

/// A two-argument panel that does not override its Open.
class PlainPanel : public UIBaseOf<int, std::string> {
public:
    SF_COMPONENT(PlainPanel)
    int initializations = 0;

protected:
    void OnInitialize() override { ++initializations; }
};

/// A one-argument panel that uses its argument after the base opening.
class StagePanel : public UIBaseOf<int> {
public:
    SF_COMPONENT(StagePanel)
    using UIBaseOf::Open;
    // The base opening runs first because it sets the state to opened and does the first-time
    // initialisation. Code after it can rely on both, and the recorded flag proves the state part.
    void Open(int stage) override {
        UIBaseOf::Open(stage);
        openedWhileOpen = state == State::Opened;
        shown = stage;
    }
    bool openedWhileOpen = false;
    int shown = 0;
};

class Panels : public ::testing::Test {
protected:
    sf::Engine engine;
    sf::Node* node = engine.CreateNode("Panel");
};

TEST_F(Panels, InitialisationRunsOnceAndEveryOpeningAndClosingIsAnnounced) {
    auto* panel = node->AddComponent<CountingPanel>();
    int opens = 0, closes = 0;
    panel->onOpen += [&] { ++opens; };
    panel->onClose += [&] { ++closes; };
    EXPECT_EQ(panel->state, State::Closed);

    // Closing a panel that was never opened still closes it and says so.
    panel->Close();
    EXPECT_EQ(panel->state, State::Closed);
    EXPECT_EQ(closes, 1);

    panel->Open();
    // Opening an open panel is not refused: it is announced again, but the initialisation hook
    // stays at one call.
    panel->Open();
    EXPECT_EQ(panel->state, State::Opened);
    EXPECT_EQ(panel->initializations, 1);
    EXPECT_EQ(opens, 2);
    panel->Close();
    panel->Open();
    EXPECT_EQ(panel->initializations, 1);
    EXPECT_EQ(closes, 2);

    // Only a working panel refuses to be opened.
    for (State s : {State::Closed, State::Opened, State::Working}) {
        // The state is a plain public field, so each value can be set directly without passing
        // through an opening or closing.
        panel->state = s;
        EXPECT_EQ(panel->IsOpenable(), s != State::Working) << int(s);
    }
    // A copy (a panel cloned from a template) initialises itself again.
    panel->state = State::Closed;
    // Cloning copies the counter but not the fact that the panel was initialised, so the copy
    // starts at 1 and its first opening makes it 2.
    sf::Node* copy = engine.Clone(*node);
    auto* other = copy->GetComponent<CountingPanel>();
    other->Open();
    EXPECT_EQ(other->initializations, 2);  // the copied count, plus its own first opening
}

TEST_F(Panels, OpeningWithArguments) {
    auto* plain = node->AddComponent<PlainPanel>();
    int opens = 0;
    plain->onOpen += [&] { ++opens; };
    plain->Open(3, "three");
    EXPECT_EQ(plain->state, State::Opened);
    EXPECT_EQ(plain->initializations, 1);
    EXPECT_EQ(opens, 1);

    auto* stage = engine.CreateNode("Stage")->AddComponent<StagePanel>();
    stage->Open(4);
    EXPECT_TRUE(stage->openedWhileOpen);
    EXPECT_EQ(stage->shown, 4);
    UIBase& base = *stage;
    // This call takes no stage and so does not reach the override above; the shown value stays 4
    // from the earlier opening.
    base.Open();  // the plain opening still works on such a panel
    EXPECT_EQ(stage->shown, 4);
}

TEST(PanelContent, EventsBoundInSceneDataOpenAndClosePanels) {
    sf::TypeRegistry registry;
    // The panel type must be registered before the template is parsed, since the data names it
    // only by its type string.
    Brindle::UI::RegisterUIFrameworkTypes(registry);
    sf::Engine engine;
    auto& resources = engine.AddSystem<sf::Resources>(engine, sf::DataFolder(), registry);
    sf::Node* stored = resources.LoadTemplateFromString(R"({
        "components": [
            {"type": "UIBase", "id": "menu", "state": "Closed",
             "onOpen": [{"target": "help", "method": "Open"}],
             "onClose": [{"target": "help", "method": "Close"}]},
            {"type": "UIBase", "id": "help", "state": "Working"}
        ]})");
    ASSERT_NE(stored, nullptr);
    sf::Node* menu = engine.Clone(*stored);
    std::vector<UIBase*> panels;
    menu->GetComponents(panels);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_FALSE(panels[1]->IsOpenable());
    // The second panel is still working here, yet the bound event opens it. Being openable is a
    // question for callers to ask first; the opening itself does not enforce it.
    panels[0]->Open();
    EXPECT_EQ(panels[1]->state, State::Opened);
    panels[0]->Close();
    EXPECT_EQ(panels[1]->state, State::Closed);
}

}  // namespace
