// The model shop on the main scene's lobby, headless on a 540 x 960 screen with a profile in a
// temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "app/RoadWorld.h"
#include "platform/ui/Text.h"
#include "presentation/LobbyPlayer.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "ui/UIModelSelector.h"
#include "ui/UIPanelModelInfo.h"
#include "ui/UIPanelOKBox.h"
#include "ui/framework/UIButtonBase.h"

namespace {

using apptest::RoadWorld;
using ModelType = ModelDatabase::ModelType;

bool Shown(const sf::Node* node) {
    return node && node->activeInHierarchy();
}

TEST(ShopInLobby, TheLobbysBrowserBuysAModelThatTheNextMatchWearsAndTheLobbyKeeps) {
    sftest::TempFolder temp;
    RoadWorld world(temp / "profile");
    world.manager->AddGold(1000);
    world.engine.Frame();
    // Until the lobby first opens the stand shows the current model by itself, for the title.
    const auto* stand = world.engine.FindComponent<LobbyPlayer>();
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(stand->GetSelected(), nullptr);
    EXPECT_EQ(stand->GetSelected()->modelType, ModelType::Common1);
    world.Tap(*world.title().btnTouchToStart->node());
    world.engine.RunFor(0.6f);

    auto* selector = world.engine.FindComponent<UIModelSelector>();
    ASSERT_NE(selector, nullptr);
    UILobby& lobby = world.lobby();
    EXPECT_TRUE(selector->node()->IsChildOf(lobby.node()));
    EXPECT_EQ(selector->gameStartButtonObject.get(), lobby.btnGameStart->node());
    EXPECT_EQ(lobby.btnLeft.get(), selector->btnLeft.get());
    EXPECT_EQ(lobby.btnRight.get(), selector->btnRight.get());
    EXPECT_EQ(selector->lobbyPlayer.get(), stand);
    EXPECT_EQ(selector->textTitle->text, "Rookie");

    world.Tap(*selector->btnRight->node());
    EXPECT_EQ(stand->GetSelected()->modelType, ModelType::Common2);
    EXPECT_FALSE(Shown(lobby.btnGameStart->node()));
    world.Tap(*selector->btnModelInfo->node());
    UIPanelModelInfo& panel = *selector->panelModelInfo;
    world.Tap(*panel.btnBuy->node());
    // The lobby's gold label has dropped by the time the panel closes.
    std::string goldWhenClosed;
    panel.onClose.AddListener([&] { goldWhenClosed = lobby.textGold->text; });
    world.Tap(*panel.panelOKBox->btnOK->node());
    EXPECT_EQ(goldWhenClosed, "800");
    EXPECT_TRUE(Shown(lobby.btnGameStart->node()));
    EXPECT_EQ(world.manager->GetCurrentModel(), ModelType::Common2);

    // The next match is run in it, and the lobby shows it again afterwards.
    Ingame* match = world.EnterMatch(1);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->GetPlayer()->GetModel()->modelType, ModelType::Common2);
    ASSERT_TRUE(world.ReturnToLobby());
    world.engine.RunFor(0.6f);
    EXPECT_EQ(stand->GetSelected()->modelType, ModelType::Common2);
    EXPECT_EQ(selector->textTitle->text, "Jogger");
    EXPECT_TRUE(Shown(lobby.btnGameStart->node()));
    EXPECT_TRUE(Shown(selector->node()));
}

}  // namespace
