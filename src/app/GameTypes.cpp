#include "app/GameTypes.h"

#include "app/GameManager.h"
#include "match/Ingame.h"
#include "match/MatchTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/ui/UITypes.h"
#include "presentation/CameraManager.h"
#include "presentation/SceneTransitionManager.h"
#include "runners/RunnerTypes.h"
#include "ui/ScreenTypes.h"
#include "ui/framework/UIFrameworkTypes.h"

namespace {
void RegisterPresentationTypes(sf::TypeRegistry& registry) {
    using CM = CameraController::CameraMode;
    registry.Enum<CM>("CameraMode")
        .Value("Lobby", CM::Lobby)
        .Value("GameReady", CM::GameReady)
        .Value("GamePlayer", CM::GamePlayer)
        .Value("GameOver", CM::GameOver)
        .Value("GameClear", CM::GameClear);
    registry.Struct<CameraController::CameraGroup>("CameraGroup")
        .Field("mode", &CameraController::CameraGroup::mode)
        .Field("virtualCamera", &CameraController::CameraGroup::virtualCamera);
    registry.Component<CameraController>("CameraController")
        .Field("cameraGroup", &CameraController::cameraGroup);
    registry.Component<CameraManager>("CameraManager");
    registry.Component<SceneTransitionManager>("SceneTransitionManager");
}
}  // namespace

void RegisterGameTypes(sf::TypeRegistry& registry) {
    sf::RegisterAudioTypes(registry);
    sf::ui::RegisterUITypes(registry);
    Brindle::UI::RegisterUIFrameworkTypes(registry);
    registry.Component<GameManager>("GameManager");
    RegisterMatchTypes(registry);
    RegisterRunnerTypes(registry);
    RegisterPresentationTypes(registry);
    RegisterScreenTypes(registry);
}
