#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace sf::ui {

/// A button: `onClick` runs when the primary pointer is released over the button it pressed,
/// while the button is interactable (its own flag and its canvas groups).
class Button : public Selectable, public IPointerClickHandler {
public:
    SF_COMPONENT(Button)

    Event<> onClick;

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace sf::ui
