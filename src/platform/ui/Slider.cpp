/*
 * Maps a pointer position along a track to a value, and the value back to the anchors of the fill
 * and handle. Presses and drags that pass MayDrag reach UpdateDrag, which turns pixels into a
 * fraction of the track; SetNormalizedValue and Set turn that into a clamped value, update the
 * visuals and raise the event. The offset stored on a press is used by the drags that follow it.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sf::ui {
namespace {

bool IsHorizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
/// Whether the value grows towards the smaller screen coordinate (y grows downwards).
bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::BottomToTop;
}

}  // namespace

void Slider::Awake() {
    Selectable::Awake();
    // std::clamp needs its lower bound first, so the limits are sorted in case minValue is above
    // maxValue. No event is raised here.
    value = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue)
        return 0.0f;
    // This also works for a swapped range: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // The value is stored before listeners run, so a listener that sets the same value again stops
    // here instead of recursing.
    if (v == value)
        return;
    value = v;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = IsHorizontal(direction) ? 0 : 1;
    const bool reversed = IsReversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        // The fill starts out spanning the whole track, and a filled image stays so. Otherwise one
        // end moves: at 0.25 it covers 0 to 0.25, or 0.75 to 1 when reversed.
        glm::vec2 min(0.0f), max(1.0f);
        Image* img = fill->node()->GetComponent<Image>();
        if (img && img->imageType == ImageType::Filled)
            img->SetFillAmount(n);
        else if (reversed)
            min[axis] = 1.0f - n;
        else
            max[axis] = n;
        fill->anchorMin = min;
        fill->anchorMax = max;
    }
    if (RectTransform* handle = handleRect.get()) {
        glm::vec2 min(0.0f), max(1.0f);
        // Both anchors meet on this axis, so the handle keeps its own length there.
        min[axis] = max[axis] = reversed ? 1.0f - n : n;
        handle->anchorMin = min;
        handle->anchorMax = max;
    }
}

bool Slider::MayDrag(const PointerEventData& data) const {
    return isActiveAndEnabled() && IsInteractable() && data.button == PointerButton::Primary;
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!MayDrag(data))
        return;
    const int axis = IsHorizontal(direction) ? 0 : 1;
    // Clears the offset of an earlier press, which would otherwise shift a press on the track.
    drag_.offset = 0.0f;
    // Grabbing the handle keeps it where it is under the pointer; the track jumps there.
    if (RectTransform* handle = handleRect.get()) {
        const ScreenRect r = handle->GetScreenRect();
        if (r.Contains(data.pressPosition)) {
            const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
            // With the centre at 200 and a press at 206 the offset is 6; UpdateDrag subtracts it,
            // so the press counts as 200.
            drag_.offset = data.pressPosition[axis] - centre[axis];
        }
    }
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (MayDrag(data))
        UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::UpdateDrag(const PointerEventData& data) {
    // The handle moves in its parent; without one, the fill in its parent; else the slider.
    const Node* track = node();
    if (handleRect && handleRect->node()->parent())
        track = handleRect->node()->parent();
    else if (fillRect && fillRect->node()->parent())
        track = fillRect->node()->parent();
    const ScreenRect r = FrameOf(*track).rect;
    const int axis = IsHorizontal(direction) ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(length > 0))
        return;
    const float start = axis == 0 ? r.x : r.y;
    // On a track at 100 that is 400 long, a pointer at 206 with offset 6 gives 0.25, or 0.75 when
    // reversed. Positions past the ends are clamped by SetNormalizedValue.
    float n = (data.position[axis] - drag_.offset - start) / length;
    if (IsReversed(direction))
        n = 1.0f - n;
    SetNormalizedValue(n);
}

}  // namespace sf::ui
