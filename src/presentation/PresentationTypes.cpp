#include "presentation/PresentationTypes.h"

#include "framework/CameraShaker.h"
#include "platform/feedback/FeedbackTypes.h"
#include "platform/feedback/FieldOfViewShaker.h"
#include "platform/feedback/VolumeShaker.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/rig/VirtualCamera.h"
#include "presentation/CameraManager.h"
#include "presentation/LobbyPlayer.h"
#include "presentation/PostProcessingController.h"
#include "presentation/SceneTransitionManager.h"

void RegisterPresentationTypes(sf::TypeRegistry& registry) {
    sf::RegisterFeedbackTypes(registry);
    Brindle::RegisterCameraShakerTypes(registry);

    using CM = CameraController::CameraMode;
    registry.Enum<CM>("CameraMode")
        .Value("Lobby", CM::Lobby)
        .Value("GameReady", CM::GameReady)
        .Value("GamePlayer", CM::GamePlayer)
        .Value("GameOver", CM::GameOver)
        .Value("GameClear", CM::GameClear);
    using G = CameraController::CameraGroup;
    registry.Struct<G>("CameraGroup")
        .Field("mode", &G::mode)
        .Field("virtualCamera", &G::virtualCamera)
        .Field("cameraShaker", &G::cameraShaker)
        .Field("zoomShaker", &G::zoomShaker);
    registry.Component<CameraController>("CameraController")
        .Field("cameraGroup", &CameraController::cameraGroup);
    registry.Component<CameraManager>("CameraManager");
    registry.Component<SceneTransitionManager>("SceneTransitionManager");

    using P = PostProcessingController::PostProcessingGroup;
    registry.Struct<P>("PostProcessingGroup")
        .Field("sceneAsset", &P::sceneAsset)
        .Field("volume", &P::volume)
        .Field("colorAdjustmentShaker", &P::colorAdjustmentShaker)
        .Field("chromaticAberrationShaker", &P::chromaticAberrationShaker)
        .Field("lensDistortionShaker", &P::lensDistortionShaker);
    using C = PostProcessingController;
    registry.Component<C>("PostProcessingController")
        .Field("postProcessingGroups", &C::postProcessingGroups)
        .Field("swapSpeed", &C::swapSpeed)
        .Method("SetPostProcessingVolume", &C::SetPostProcessingVolume);
    registry.Component<LobbyPlayer>("LobbyPlayer")
        .Field("buyParticle", &LobbyPlayer::buyParticle)
        .Method("OpenBuyEffect", &LobbyPlayer::OpenBuyEffect);
}
