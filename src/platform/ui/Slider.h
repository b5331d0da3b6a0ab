#pragma once
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace sf::ui {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A value between `minValue` and `maxValue` (0 and 1 by default) set by pressing or dragging
/// along the slider. A press on the handle keeps its offset to the pointer; a press elsewhere
/// on the track moves the value there at once. The fill is stretched to the value (or, when it
/// is a filled image, filled to it) and the handle placed at it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    SF_COMPONENT(Slider)

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Read it with GetValue and set it with SetValue at run time.
    float value = 0.0f;
    /// Raised with the new value whenever it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    float GetValue() const { return value; }
    /// Clamps to the range; raises onValueChanged when the value differs.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 along the range.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);
    bool MayDrag(const PointerEventData& data) const;

    struct Drag {
        float offset = 0.0f;  ///< pixels from the pointer to the handle's centre along the axis
    };
    FreshOnCopy<Drag> drag_;
};

}  // namespace sf::ui
