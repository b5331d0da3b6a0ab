/*
 * Describes the screen switcher, the title, the lobby and their helpers to the type registry, so
 * that content files can build them and link them to one another. The game states are registered
 * by name, the UIGroup entries pair such a state with a screen, and UIManager exposes the groups
 * as a field.
 */
#include "ui/NavigationTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "presentation/LobbyPlayer.h"
#include "ui/ShowCurrentModelOnStand.h"
#include "ui/UIBackKey.h"
#include "ui/UIBonusReward.h"
#include "ui/UILobby.h"
#include "ui/UIManager.h"
#include "ui/UIPanelController.h"
#include "ui/UIPanelGoldADS.h"
#include "ui/UIPanelOKBox.h"
#include "ui/UIPanelOption.h"
#include "ui/UIPanelStageInfo.h"
#include "ui/UITitle.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/UIButtonBase.h"

void RegisterNavigationTypes(sf::TypeRegistry& registry) {
    using State = GameManager::GameState;
    // Content refers to a state by these strings, not by its number, so reordering the enumerators
    // does not disturb it; a new state needs its own Value line to be usable there.
    registry.Enum<State>("GameManager.GameState")
        .Value("Title", State::Title)
        .Value("Lobby", State::Lobby)
        .Value("Game", State::Game);
    // Required() covers uiBase alone: a group must name its screen, while its state may be left
    // out.
    registry.Struct<UIManager::UIGroup>("UIManager.UIGroup")
        .Field("gameState", &UIManager::UIGroup::gameState)
        .Field("uiBase", &UIManager::UIGroup::uiBase)
        .Required();
    registry.Component<UIManager>("UIManager")
        .Field("uiGroups", &UIManager::uiGroups)
        .Field("bonusReward", &UIManager::bonusReward);

    using Base = Brindle::UI::UIBase;
    registry.Component<UITitle>("UITitle")
        .Base<Base>()
        .Field("canvasGroupController", &UITitle::canvasGroupController)
        .Required()
        .Field("btnTouchToStart", &UITitle::btnTouchToStart)
        .Required();
    // The gold text and the two controllers must be given; the buttons are optional, so a lobby
    // layout can omit some.
    registry.Component<UILobby>("UILobby")
        .Base<Base>()
        .Field("textGold", &UILobby::textGold)
        .Required()
        .Field("btnAdsGold", &UILobby::btnAdsGold)
        .Field("btnOption", &UILobby::btnOption)
        .Field("btnGoogleLeaderboard", &UILobby::btnGoogleLeaderboard)
        .Field("btnGameStart", &UILobby::btnGameStart)
        .Field("btnLeft", &UILobby::btnLeft)
        .Field("btnRight", &UILobby::btnRight)
        .Field("canvasGroupController", &UILobby::canvasGroupController)
        .Required()
        .Field("panelController", &UILobby::panelController)
        .Required();
    // None of the three panels is Required, so a layout may offer fewer.
    registry.Component<UIPanelController>("UIPanelController")
        .Field("panelOption", &UIPanelController::panelOption)
        .Field("panelGoldADS", &UIPanelController::panelGoldADS)
        .Field("panelStageInfo", &UIPanelController::panelStageInfo);

    registry.Component<UIBackKey>("UIBackKey").Field("quitBox", &UIBackKey::quitBox).Required();

    registry.Component<ShowCurrentModelOnStand>("ShowCurrentModelOnStand")
        .Field("lobbyPlayer", &ShowCurrentModelOnStand::lobbyPlayer);
}
