/*
 * Passes a click on to onClick only from an enabled, interactable button's primary pointer.
 */
#include "platform/ui/Button.h"

namespace sf::ui {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Primary || !isActiveAndEnabled() || !IsInteractable())
        return;
    onClick.Invoke();
}

}  // namespace sf::ui
