/*
 * Turns pointer events into joystick movement: a press starts the model, drags feed it, and a
 * release or disabling ends the hold. The model works in screen pixels, and Place copies its
 * positions onto the base and knob. Awake records the rest position first, because every Release
 * puts the base back there.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace sf::ui {

void Joystick::Awake() {
    if (background)
        restPosition_ = background->anchoredPosition;
    ShowBase(!hideWhenReleased);
}

void Joystick::OnDisable() {
    Release();
}

// The position is read before Release, which would otherwise overwrite it with the old rest
// position.
void Joystick::KeepRestPosition() {
    if (background)
        restPosition_ = background->anchoredPosition;
    Release();
}

void Joystick::Release() {
    model_.Release();
    // The base goes back before Place runs, since Place puts a released knob on the base's current
    // position.
    if (background)
        background->anchoredPosition = restPosition_;
    ShowBase(!hideWhenReleased);
    Place();
}

void Joystick::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Primary || model_.held())
        return;
    // Lengths are authored in canvas units; the model works in screen pixels.
    FloatingJoystickSettings s;
    // With a radius of 150 and 2 pixels per unit the model gets 300 pixels; only the horizontal
    // scale counts.
    s.radius = radius * FrameOf(*node()).unit.x;
    s.deadZone = deadZone;
    s.snapHorizontal = snapHorizontal;
    s.snapVertical = snapVertical;
    model_.SetSettings(s);
    // A fixed base: the press leans the knob from where the base rests.
    const glm::vec2 center = !floating && background ? background->position() : data.position;
    if (!model_.OnPointerDown(data.pointerId, center))
        return;
    if (center != data.position)
        model_.OnDrag(data.pointerId, data.position);
    ShowBase(true);
    Place();
}

void Joystick::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;  // the knob follows from the first pixel
}

void Joystick::OnDrag(PointerEventData& data) {
    model_.OnDrag(data.pointerId, data.position);
    Place();
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (model_.held() && data.pointerId == model_.pointerId())
        Release();
}

void Joystick::Place() {
    // The base moves before the knob, because moving a parent would carry along a knob placed
    // under it.
    if (model_.held() && background)
        background->SetPosition(model_.center());
    if (handle) {
        if (model_.held())
            handle->SetPosition(model_.handlePosition());
        else if (background)
            handle->SetPosition(background->position());
    }
}

void Joystick::ShowBase(bool shown) {
    if (background)
        background->node()->SetActive(shown);
    else if (handle)
        handle->node()->SetActive(shown);
}

}  // namespace sf::ui
