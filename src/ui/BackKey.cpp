/*
 * Forwards each call to the back stack that belongs to the panel's engine; the panel given on
 * opening must be the same object later given to Forget.
 */
#include "ui/BackKey.h"

#include "platform/core/Component.h"
#include "ui/framework/UIBackStack.h"

namespace BackKey {

void Presses(sf::Component& panel, Brindle::UI::UIButtonBase* button) {
    Brindle::UI::UIBackStack::Of(panel.engine()).PushPressing(panel, button);
}

void Does(sf::Component& panel, std::function<void()> action) {
    Brindle::UI::UIBackStack::Of(panel.engine()).Push(panel, std::move(action));
}

void Forget(const sf::Component& panel) {
    Brindle::UI::UIBackStack::Of(panel.engine()).Remove(panel);
}

}  // namespace BackKey
