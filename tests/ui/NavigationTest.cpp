// The title, the lobby and its panels on the main scene, headless on a 540 x 960 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RoadWorld.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "ui/UIBonusReward.h"
#include "ui/UIModelSelector.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"

namespace {

using apptest::RoadWorld;
using State = GameManager::GameState;
constexpr const char* kButtonSound = "sfx_ui_button_down";

/// The middle of a widget on screen.
glm::vec2 Centre(const sf::Node& node) {
    const sf::ScreenRect r = sf::ui::FrameOf(node).rect;
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

/// A screen that notes every call.
class Noting : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(Noting)
    std::vector<std::string>* log = nullptr;
    void Open() override { log->push_back("open " + node()->name()); }
    void Close() override { log->push_back("close " + node()->name()); }
};

TEST(Navigation, EveryScreenIsToldOfEveryStateInTheOrderOfTheGroups) {
    RoadWorld world;
    std::vector<std::string> log;
    UIManager* ui = world.engine.CreateNode("UI")->AddComponent<UIManager>();
    for (auto [name, state] : {std::pair{"Lobby", State::Lobby}, std::pair{"Title", State::Title},
                               std::pair{"Game", State::Game}}) {
        Noting* screen = world.engine.CreateNode(name)->AddComponent<Noting>();
        screen->log = &log;
        ui->uiGroups.push_back({state, screen});
    }
    world.manager->StartLobby();  // the manager listens to state changes from its creation
    EXPECT_EQ(log, (std::vector<std::string>{"open Lobby", "close Title", "close Game"}));
    log.clear();
    ui->Open(State::Game);
    EXPECT_EQ(log, (std::vector<std::string>{"close Lobby", "close Title", "open Game"}));
}

std::string Label(const sf::Ref<sf::ui::Text>& text) {
    return text ? text->text : "";
}

/// The lobby, faded in and taking touches.
struct Lobby : ::testing::Test {
    Lobby() {
        world.engine.Frame();
        world.Tap(*world.title().btnTouchToStart->node());
        world.engine.RunFor(0.6f);
    }
    int Played(const char* name) const {
        return world.manager->GetAudioManager().CountPlayed(name);
    }
    /// Open where it belongs, not waiting out of view.
    bool Shown(const Brindle::UI::UIBase* panel) const {
        const auto* rect = panel ? panel->node()->GetComponent<sf::ui::RectTransform>() : nullptr;
        return rect && panel->node()->activeInHierarchy() &&
               rect->anchoredPosition == glm::vec2(0.0f);
    }
    UIPanelController& panels() { return *world.lobby().panelController; }

    RoadWorld world;
};

TEST_F(Lobby, TheTitleTakesOneTouchStartsTheLobbyAndPlaysTheSoundLast) {
    RoadWorld fresh;
    fresh.engine.Frame();
    int changes = 0;
    fresh.manager->onChangedState.AddListener([&](State) { ++changes; });
    UITitle& title = fresh.title();
    fresh.Tap(*title.btnTouchToStart->node());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fresh.manager->GetGameState(), State::Lobby);
    EXPECT_EQ(fresh.manager->GetAudioManager().CountPlayed(kButtonSound), 1);
    // During the fade-out a second touch changes nothing, and the title still catches it.
    fresh.engine.RunFor(0.1f);
    ASSERT_TRUE(title.node()->activeInHierarchy());
    const sf::ScreenRect r = sf::ui::FrameOf(*title.btnTouchToStart->node()).rect;
    const glm::vec2 middle(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    fresh.Tap(middle);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fresh.manager->GetAudioManager().CountPlayed(kButtonSound), 1);
    const sf::ui::Graphic* hit = sf::ui::UISystem::Of(fresh.engine).Raycast(middle);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node(), title.btnTouchToStart->node());
    // Faded out in about 0.45 s, then hidden.
    EXPECT_TRUE(fresh.RunUntil([&] { return !title.node()->activeInHierarchy(); }, 0.5f));
    EXPECT_TRUE(fresh.lobby().node()->activeInHierarchy());
}

TEST_F(Lobby, AnOpenPanelTakesEveryTouchFromTheLobbyUnderIt) {
    UILobby& lobby = world.lobby();
    UIPanelStageInfo* stage = panels().panelStageInfo.get();
    UIPanelOption* option = panels().panelOption.get();
    UIModelSelector& selector = *world.engine.FindComponent<UIModelSelector>();
    EXPECT_FALSE(Shown(option));  // hidden after the lobby's first drawn frame
    world.Tap(*lobby.btnGameStart->node());
    EXPECT_TRUE(Shown(stage));
    EXPECT_EQ(panels().currentID, "stage");
    // Under the stage panel: play again (a double tap), the options, the model's arrow. None
    // of them hears the press, so no model that is not owned can be taken into a match.
    const int sounds = Played(kButtonSound);
    for (const sf::Node* under : {lobby.btnGameStart->node(), lobby.btnOption->node(),
                                  selector.btnRight->node(), selector.btnModelInfo->node()})
        world.Tap(*under);
    EXPECT_TRUE(Shown(stage));
    EXPECT_FALSE(Shown(option));
    EXPECT_EQ(world.manager->GetCurrentModel(), ModelDatabase::ModelType::Common1);
    EXPECT_EQ(Label(selector.textTitle), "Rookie");
    EXPECT_EQ(Played(kButtonSound), sounds);

    // The panel's own exit closes it; under the options, play opens nothing either.
    world.Tap(*stage->btnPanelExit->node());
    EXPECT_FALSE(Shown(stage));
    world.Tap(*lobby.btnOption->node());
    world.Tap(*lobby.btnGameStart->node());
    EXPECT_TRUE(Shown(option));
    EXPECT_FALSE(Shown(stage));
    EXPECT_EQ(panels().currentID, "option");

    // The panel switcher itself still swaps and toggles when asked in code; ids outside the
    // table do nothing.
    panels().Open("gold-ads");
    EXPECT_TRUE(Shown(panels().panelGoldADS.get()));
    EXPECT_FALSE(Shown(option));
    panels().Open("shop");
    panels().Open("");
    EXPECT_TRUE(Shown(panels().panelGoldADS.get()));
    panels().Open("gold-ads");
    EXPECT_FALSE(Shown(panels().panelGoldADS.get()));
}

TEST_F(Lobby, TheGoldLabelFollowsEveryChangeWithThousandsSeparators) {
    const sf::ui::Text& gold = *world.lobby().textGold;
    EXPECT_EQ(gold.text, "0");
    world.manager->AddGold(12345);
    EXPECT_EQ(gold.text, "12,345");
    world.manager->AddGold(-345);
    EXPECT_EQ(gold.text, "12,000");
}

TEST_F(Lobby, TheBonusBoxOpensOnADrawOfAtMostItsChanceAndNotTwice) {
    UIBonusReward& bonus = *world.ui().bonusReward;
    world.ui().OfferBonusReward(35.01f);
    EXPECT_FALSE(bonus.IsOpened());
    world.ui().OfferBonusReward(35.0f);
    EXPECT_TRUE(bonus.IsOpened());
    EXPECT_TRUE(bonus.btnBonusReward->node()->activeInHierarchy());
}

TEST_F(Lobby, TheBonusGiftLeavesTheModelsInformationButtonFree) {
    world.ui().OfferBonusReward(0.0f);
    const auto* selector = world.engine.FindComponent<UIModelSelector>();
    ASSERT_NE(selector, nullptr);
    const sf::ScreenRect info = sf::ui::FrameOf(*selector->btnModelInfo->node()).rect;
    const sf::ScreenRect gift =
        sf::ui::FrameOf(*world.ui().bonusReward->btnBonusReward->node()).rect;
    EXPECT_TRUE(gift.y >= info.y + info.height || gift.x >= info.x + info.width)
        << "the gift lies over the name plate";
    // The name plate's right end (its "i") opens the model's information, not the offer.
    world.Tap(glm::vec2(info.x + info.width - 30.0f, info.y + info.height * 0.5f));
    EXPECT_TRUE(sf::ui::IsOnScreen(world.engine, "PanelModelInfo"));
    EXPECT_FALSE(sf::ui::IsOnScreen(world.engine, "PanelRewardBoxADS"));
}

// The gold panel dims the whole lobby and takes its touches: the model browser and the bonus
// gift, added to the lobby after it, lie beneath it too.
TEST_F(Lobby, TheGoldPanelCoversTheModelBrowserAndTheBonusGift) {
    world.ui().OfferBonusReward(0.0f);
    UIBonusReward& bonus = *world.ui().bonusReward;
    const auto* selector = world.engine.FindComponent<UIModelSelector>();
    ASSERT_NE(selector, nullptr);
    const sf::Node* beneath[] = {selector->btnModelInfo->node(), selector->btnRight->node(),
                                 bonus.btnBonusReward->node()};
    const sf::ui::UISystem& ui = sf::ui::UISystem::Of(world.engine);
    for (const sf::Node* widget : beneath) {
        const sf::ui::Graphic* hit = ui.Raycast(Centre(*widget));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->node(), widget) << widget->name() << " is not on top before";
    }
    world.Tap(*world.lobby().btnAdsGold->node());
    ASSERT_TRUE(Shown(panels().panelGoldADS.get()));
    for (const sf::Node* widget : beneath) {
        const sf::ui::Graphic* hit = ui.Raycast(Centre(*widget));
        ASSERT_NE(hit, nullptr);
        const sf::Node* panel = panels().panelGoldADS->node();
        EXPECT_TRUE(hit->node() == panel || hit->node()->IsChildOf(panel))
            << widget->name() << " lies under " << hit->node()->name();
    }
    world.Tap(*selector->btnModelInfo->node());
    world.Tap(*bonus.btnBonusReward->node());
    EXPECT_FALSE(sf::ui::IsOnScreen(world.engine, "PanelModelInfo"));
    EXPECT_FALSE(sf::ui::IsOnScreen(world.engine, "PanelRewardBoxADS"));
}

}  // namespace
