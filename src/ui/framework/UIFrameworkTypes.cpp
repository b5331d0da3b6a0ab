/*
 * Describes the framework's types to the registry, pairing text names with member pointers so that
 * content can refer to them. Members left out of a chain are run-time state or are set from code.
 * The names are separate strings, so renaming a C++ member leaves them as they are, while changing
 * a string affects the content that uses it.
 */
#include "ui/framework/UIFrameworkTypes.h"

#include "platform/resources/TypeRegistry.h"
#include "ui/framework/CanvasGroupController.h"
#include "ui/framework/ImageFader.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIButtonBase.h"
#include "ui/framework/UIFlowStack.h"
#include "ui/framework/UISwiper.h"
#include "ui/framework/UITabButton.h"

namespace Brindle::UI {

void RegisterUIFrameworkTypes(sf::TypeRegistry& registry) {
    registry.Enum<UIBase::State>("UIBase.State")
        .Value("Closed", UIBase::State::Closed)
        .Value("Opened", UIBase::State::Opened)
        .Value("Working", UIBase::State::Working);
    // Open and Close are virtual, so a call through these pointers reaches the subclass's
    // override.
    registry.Component<UIBase>("UIBase")
        .Field("onOpen", &UIBase::onOpen)
        .Field("onClose", &UIBase::onClose)
        .Field("state", &UIBase::state)
        .Method("Open", static_cast<void (UIBase::*)()>(&UIBase::Open))
        .Method("Close", &UIBase::Close);
    // No fields are listed: Awake sets the data value to the node, and listeners are added in
    // code.
    registry.Component<UIButtonBase>("UIButtonBase");
    registry.Component<UITabButton>("UITabButton")
        .Field("focusOutTextColor", &UITabButton::focusOutTextColor)
        .Field("focusOnTextColor", &UITabButton::focusOnTextColor)
        .Field("textLabel", &UITabButton::textLabel)
        .Field("useSetFocusImageColor", &UITabButton::useSetFocusImageColor)
        .Field("focusOutImageColor", &UITabButton::focusOutImageColor)
        .Field("focusOnImageColor", &UITabButton::focusOnImageColor)
        .Field("imgLabel", &UITabButton::imgLabel)
        .Method("FocusOn", &UITabButton::FocusOn)
        .Method("FocusOut", &UITabButton::FocusOut);
    // The resting location is left out because Start reads it from the node's transform.
    registry.Component<UISwiper>("UISwiper")
        .Field("threshold", &UISwiper::threshold)
        .Field("duration", &UISwiper::duration)
        .Field("totalPages", &UISwiper::totalPages)
        .Field("currentPage", &UISwiper::currentPage)
        .Field("onFlip", &UISwiper::onFlip);
    // The stack itself is not a field; it stays absent until the first Push.
    registry.Asset<UIFlowStack>("UIFlowStack");
    registry.Component<CanvasGroupController>("CanvasGroupController")
        .Field("canvasGroup", &CanvasGroupController::canvasGroup)
        .Field("onIncreaseFinish", &CanvasGroupController::onIncreaseFinish)
        .Field("onDecreaseFinish", &CanvasGroupController::onDecreaseFinish);
    // The type of the fader's fadeIn and fadeOut fields below.
    registry.Struct<ImageFader::Option>("ImageFader.Option")
        .Field("fadeTime", &ImageFader::Option::fadeTime)
        .Field("waitBeforeStartup", &ImageFader::Option::waitBeforeStartup);
    // fadeOutColor is not listed, so it stays opaque black unless code changes it. The cast picks
    // the FadeOut without arguments from its three overloads.
    registry.Component<ImageFader>("ImageFader")
        .Field("fadeInOnStart", &ImageFader::fadeInOnStart)
        .Field("fadeIn", &ImageFader::fadeIn)
        .Field("fadeOut", &ImageFader::fadeOut)
        .Field("onFadeInStart", &ImageFader::onFadeInStart)
        .Field("onFadeInFinish", &ImageFader::onFadeInFinish)
        .Field("onFadeOutStart", &ImageFader::onFadeOutStart)
        .Field("onFadeOutFinish", &ImageFader::onFadeOutFinish)
        .Method("FadeIn", &ImageFader::FadeIn)
        .Method("FadeOut", static_cast<void (ImageFader::*)()>(&ImageFader::FadeOut));
}

}  // namespace Brindle::UI
