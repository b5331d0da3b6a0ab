#pragma once
#include <functional>

namespace sf {
class Component;
}
namespace Brindle::UI {
class UIButtonBase;
}

/// The back key on the game's panels (see Brindle::UI::UIBackStack). A panel calls one of the
/// first two when it opens and ForgetBackKey when it closes.
namespace BackKey {

/// While `panel` is open the back key presses `button` as a tap does (its sound and its work),
/// when it is shown and can be pressed.
void Presses(sf::Component& panel, Brindle::UI::UIButtonBase* button);
/// While `panel` is open the back key does `action`; an empty action keeps the panel open.
void Does(sf::Component& panel, std::function<void()> action);
void Forget(const sf::Component& panel);

}  // namespace BackKey
