#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/input/FloatingJoystick.h"
#include "platform/ui/EventHandlers.h"

namespace sf::ui {

class RectTransform;

/// The floating touch joystick as a widget. A press anywhere in the widget's area (give the
/// node a graphic to catch pointers, a transparent image serves) puts the base under the
/// finger; the knob follows the drag, clamped to `radius`; letting go returns it to zero. One
/// pointer drives it at a time; other fingers are free for the buttons. Values run from -1 to
/// 1, up on the screen positive (see sf::FloatingJoystick, which does the arithmetic).
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    SF_COMPONENT(Joystick)

    /// How far the knob travels, canvas units; a drag this long is full deflection.
    float radius = 150.0f;
    /// Deflections shorter than this share of the radius read 0.
    float deadZone = 0.0f;
    bool snapHorizontal = false;
    bool snapVertical = false;
    /// The base, moved to the press (its pivot goes under the finger).
    Ref<RectTransform> background;
    /// The knob, moved with the drag (its pivot under the finger, within the radius).
    Ref<RectTransform> handle;
    /// Show the base and knob only while held; otherwise they rest where they were authored.
    bool hideWhenReleased = true;
    /// The base comes under the finger (floating); otherwise it stays where it rests and the
    /// knob leans from there towards the finger, wherever in the area the press began.
    bool floating = true;

    float Horizontal() const { return model_.Horizontal(); }
    float Vertical() const { return model_.Vertical(); }
    glm::vec2 Direction() const { return model_.Direction(); }
    bool held() const { return model_.held(); }
    const FloatingJoystick& model() const { return model_; }
    /// Lets go whatever holds it.
    void Release();
    /// Takes the base's anchored position as it is now for where it rests (after a layout
    /// moved it).
    void KeepRestPosition();

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

private:
    void Place();
    void ShowBase(bool shown);

    FreshOnCopy<FloatingJoystick> model_;
    glm::vec2 restPosition_{0.0f};  // the base's authored anchored position
};

}  // namespace sf::ui
