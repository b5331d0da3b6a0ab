/*
 * Binds the names used in content files to the widget layer's C++ enums, structs and component
 * members. One function fills the registry it is given and keeps no state; two small templates add
 * the fields that several widgets share to the builder their caller goes on extending. The strings
 * are the content format and do not follow the C++ names, so renaming a member is harmless while
 * changing a string stops existing content from matching.
 */
#include "platform/ui/UITypes.h"

#include "platform/resources/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sf::ui {
namespace {

// Adds the fields Image and Text have in common. The builder comes by reference, so these fields
// and the ones the caller adds afterwards land in the same registration.
template <class T>
void GraphicFields(TypeBuilder<T>& b) {
    b.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

// `interactable` is private to the widget (its setter shows the new look): the caller, a friend,
// hands it over.
template <class T>
void SelectableFields(TypeBuilder<T>& b, bool Selectable::*interactable) {
    // The first pointer is typed on Selectable itself; the other four members are looked up
    // through T, so a widget lacking one of them fails to compile here.
    b.Field("interactable", interactable)
        .Field("targetGraphic", &T::targetGraphic)
        .Field("transition", &T::transition)
        .Field("colors", &T::colors)
        .Field("spriteState", &T::spriteState);
}

}  // namespace

// A member added to a widget class cannot be set by name from content until it is listed here too.
void RegisterUITypes(TypeRegistry& registry) {
    // Each enumerator is paired with its name explicitly, so reordering the C++ enum leaves the
    // names on the right values.
    registry.Enum<CanvasScaleMode>("CanvasScaleMode")
        .Value("Expand", CanvasScaleMode::Expand)
        .Value("Shrink", CanvasScaleMode::Shrink)
        .Value("MatchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight);
    registry.Enum<ImageShape>("ImageShape")
        .Value("Rectangle", ImageShape::Rectangle)
        .Value("Circle", ImageShape::Circle);
    registry.Enum<ImageType>("ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Filled", ImageType::Filled);
    registry.Enum<FillMethod>("FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial", FillMethod::Radial);
    registry.Enum<TextAnchor>("TextAnchor")
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    registry.Enum<Transition>("Transition")
        .Value("None", Transition::None)
        .Value("ColorTint", Transition::ColorTint)
        .Value("SpriteSwap", Transition::SpriteSwap);
    registry.Enum<SliderDirection>("SliderDirection")
        .Value("LeftToRight", SliderDirection::LeftToRight)
        .Value("RightToLeft", SliderDirection::RightToLeft)
        .Value("BottomToTop", SliderDirection::BottomToTop)
        .Value("TopToBottom", SliderDirection::TopToBottom);

    // The inner names are defined once here, while SelectableFields hands over a widget's colors
    // and spriteState as whole fields.
    registry.Struct<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor);
    registry.Struct<SpriteState>("SpriteState")
        .Field("highlightedSprite", &SpriteState::highlightedSprite)
        .Field("pressedSprite", &SpriteState::pressedSprite)
        .Field("selectedSprite", &SpriteState::selectedSprite)
        .Field("disabledSprite", &SpriteState::disabledSprite);

    registry.Component<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    registry.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .FieldWith("anchor",
                   [](RectTransform& rt, const Json& value, ContentReader& reader) {
                       // The key "anchor" goes through SetAnchor instead of a member pointer,
                       // beside the separate anchorMin and anchorMax keys. Starting from 0.5, 0.5
                       // means that whatever ReadValue does not fill in stays at the centre, and
                       // SetAnchor gets a defined value.
                       glm::vec2 a(0.5f);
                       ReadValue(a, value, reader);
                       rt.SetAnchor(a);
                   })
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
    {
        // The builder needs a name here because GraphicFields takes a non-const reference, which
        // cannot bind to a temporary. The braces let the next widget reuse the name b.
        auto b = registry.Component<Image>("Image");
        GraphicFields(b);
        b.Field("sprite", &Image::sprite)
            .Field("shape", &Image::shape)
            .Field("cornerRadius", &Image::cornerRadius)
            .Field("border", &Image::border)
            .Field("imageType", &Image::imageType)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Field("fillAmount", &Image::fillAmount)
            .Field("fillClockwise", &Image::fillClockwise);
    }
    {
        auto b = registry.Component<Text>("Text");
        GraphicFields(b);
        b.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("bold", &Text::bold)
            .Field("alignment", &Text::alignment)
            .Field("outline", &Text::outline)
            .Field("outlineColor", &Text::outlineColor)
            .Field("wrap", &Text::wrap);
    }
    {
        auto b = registry.Component<Button>("Button");
        // Access is checked where a private member is named, not where the pointer is used, so the
        // pointer must be formed in this befriended function. Naming the member inside
        // SelectableFields would not compile, as friendship does not pass on to the functions a
        // friend calls.
        SelectableFields(b, &Selectable::interactable_);
        b.Field("onClick", &Button::onClick);
    }
    {
        // A field added to SelectableFields reaches both Button and Slider, so it has to exist on
        // both.
        auto b = registry.Component<Slider>("Slider");
        SelectableFields(b, &Selectable::interactable_);
        b.Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect)
            .Field("direction", &Slider::direction)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("value", &Slider::value)
            .Field("onValueChanged", &Slider::onValueChanged);
    }
    // With no shared fields to add, the builder can stay a temporary chained in one expression.
    registry.Component<EventSystem>("EventSystem")
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    registry.Component<Joystick>("Joystick")
        .Field("radius", &Joystick::radius)
        .Field("deadZone", &Joystick::deadZone)
        .Field("snapHorizontal", &Joystick::snapHorizontal)
        .Field("snapVertical", &Joystick::snapVertical)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle)
        .Field("hideWhenReleased", &Joystick::hideWhenReleased)
        .Field("floating", &Joystick::floating);
}

}  // namespace sf::ui
