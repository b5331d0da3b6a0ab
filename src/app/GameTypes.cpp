/*
 * Fills one type registry by handing it to each module's register function in turn: audio, UI and
 * UI framework types first, then the application object, then the match, runner, presentation and
 * screen types. GameManager is the one type described here directly, by tying names to its
 * members.
 */
#include "app/GameTypes.h"

#include "app/GameManager.h"
#include "match/Ingame.h"
#include "match/MatchTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/UITypes.h"
#include "presentation/PresentationTypes.h"
#include "runners/RunnerTypes.h"
#include "ui/MenuPanelTypes.h"
#include "ui/NavigationTypes.h"
#include "ui/RewardPanelTypes.h"
#include "ui/ScreenTypes.h"
#include "ui/ShopTypes.h"
#include "ui/UIManager.h"
#include "ui/framework/UIFrameworkTypes.h"

void RegisterGameTypes(sf::TypeRegistry& registry) {
    sf::RegisterAudioTypes(registry);
    sf::ui::RegisterUITypes(registry);
    Brindle::UI::RegisterUIFrameworkTypes(registry);
    // The registry knows these members by the strings, not by their C++ identifiers, so renaming a
    // member in C++ does not rename it for content that refers to the string.
    registry.Component<GameManager>("GameManager")
        .Field("uiManager", &GameManager::uiManager)
        .Field("BGM", &GameManager::BGM)
        .Field("lobbyMap", &GameManager::lobbyMap)
        .Field("lobbyPlayer", &GameManager::lobbyPlayer)
        .Field("bgmFadeSpeed", &GameManager::bgmFadeSpeed)
        .Method("StartLobby", &GameManager::StartLobby)
        .Method("StartGame", &GameManager::StartGame)
        .Method("DestroyGame", &GameManager::DestroyGame);
    RegisterMatchTypes(registry);
    RegisterRunnerTypes(registry);
    RegisterPresentationTypes(registry);
    RegisterScreenTypes(registry);
    RegisterShopTypes(registry);
    RegisterRewardPanelTypes(registry);
    RegisterMenuPanelTypes(registry);
    RegisterNavigationTypes(registry);
}
