/*
 * Tells the type registry which presentation types, fields and methods content can reach by name.
 * One function does it all, first handing over to the feedback and camera shaker registrations,
 * then describing the enum, the structs and the components through chained calls. The strings are
 * separate from the C++ identifiers, so renaming a member leaves its registered name as it was.
 */
#include "presentation/PresentationTypes.h"

#include "framework/AnimationEventController.h"
#include "framework/CameraShaker.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/feedback/FeedbackTypes.h"
#include "platform/feedback/FieldOfViewShaker.h"
#include "platform/feedback/VolumeShaker.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/resources/TypeRegistry.h"
#include "platform/rig/VirtualCamera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CameraManager.h"
#include "presentation/CoverWipe.h"
#include "presentation/LobbyPlayer.h"
#include "presentation/PostProcessingController.h"
#include "presentation/SceneLoadCue.h"
#include "presentation/SceneTransitionEffector.h"
#include "presentation/SceneTransitionManager.h"

// The short aliases are local to this function; they keep the member pointers below readable.
void RegisterPresentationTypes(sf::TypeRegistry& registry) {
    sf::RegisterFeedbackTypes(registry);
    Brindle::RegisterCameraShakerTypes(registry);

    using CM = CameraController::CameraMode;
    // Ties each mode to a name rather than a number, so a new CameraMode needs its own line here
    // to have a name.
    registry.Enum<CM>("CameraMode")
        .Value("Lobby", CM::Lobby)
        .Value("GameReady", CM::GameReady)
        .Value("GamePlayer", CM::GamePlayer)
        .Value("GameOver", CM::GameOver)
        .Value("GameClear", CM::GameClear);
    using G = CameraController::CameraGroup;
    // Describes the element type of the `cameraGroup` field registered just below.
    registry.Struct<G>("CameraGroup")
        .Field("mode", &G::mode)
        .Field("virtualCamera", &G::virtualCamera)
        .Field("cameraShaker", &G::cameraShaker)
        .Field("zoomShaker", &G::zoomShaker);
    registry.Component<CameraController>("CameraController")
        .Field("cameraGroup", &CameraController::cameraGroup);
    registry.Component<CameraManager>("CameraManager");
    registry.Component<SceneTransitionManager>("SceneTransitionManager");
    using E = SceneTransitionEffector;
    // Each Required() belongs to the Field before it: the touch mask, the base object and `aec`
    // are marked, while the two sounds and the loading text are not.
    registry.Component<E>("SceneTransitionEffector")
        .Field("backTouchMask", &E::backTouchMask)
        .Required()
        .Field("baseObject", &E::baseObject)
        .Required()
        .Field("sfx_cover", &E::sfx_cover)
        .Field("sfx_uncover", &E::sfx_uncover)
        .Field("aec", &E::aec)
        .Required()
        .Field("textLoading", &E::textLoading);
    // Only the animator is marked as required; the panels and the emblem are not.
    registry.Component<CoverWipe>("CoverWipe")
        .Field("animator", &CoverWipe::animator)
        .Required()
        .Field("panels", &CoverWipe::panels)
        .Field("emblem", &CoverWipe::emblem);
    registry.Component<SceneLoadCue>("SceneLoadCue")
        .Field("sceneName", &SceneLoadCue::sceneName)
        .Field("onLoaded", &SceneLoadCue::onLoaded)
        .Field("onUnloaded", &SceneLoadCue::onUnloaded);

    using P = PostProcessingController::PostProcessingGroup;
    // Describes the elements of `postProcessingGroups`, the list registered with the controller
    // below.
    registry.Struct<P>("PostProcessingGroup")
        .Field("sceneAsset", &P::sceneAsset)
        .Field("volume", &P::volume)
        .Field("colorAdjustmentShaker", &P::colorAdjustmentShaker)
        .Field("chromaticAberrationShaker", &P::chromaticAberrationShaker)
        .Field("lensDistortionShaker", &P::lensDistortionShaker);
    using C = PostProcessingController;
    // The method is registered beside the fields so that an event binding can call it by name with
    // a scene name. The running fade is not registered, being runtime state.
    registry.Component<C>("PostProcessingController")
        .Field("postProcessingGroups", &C::postProcessingGroups)
        .Field("swapSpeed", &C::swapSpeed)
        .Method("SetPostProcessingVolume", &C::SetPostProcessingVolume);
    // The display copies are left out because Awake builds them; content supplies only the effect
    // node.
    registry.Component<LobbyPlayer>("LobbyPlayer")
        .Field("buyParticle", &LobbyPlayer::buyParticle)
        .Method("OpenBuyEffect", &LobbyPlayer::OpenBuyEffect);
}
