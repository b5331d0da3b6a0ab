#pragma once
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"

namespace sf {
class Component;
class Engine;
}  // namespace sf

namespace Brindle::UI {

class UIButtonBase;

/// The panels open now, in the order they were opened, each with what the back key does to it
/// (most close themselves; a result panel leaves the match; a box that must pay first does
/// nothing). The back key (Escape, the phone's Back) acts on the panel opened last that is
/// still shown. A panel enters when it opens and leaves when it closes; one hidden or destroyed
/// with its screen is passed over and forgotten.
class UIBackStack final : public sf::EngineSystem {
public:
    UIBackStack();
    /// The engine's stack, added on first use.
    static UIBackStack& Of(sf::Engine& engine);

    /// `panel` is open, topmost; `onBack` is what the back key does to it. A panel already on
    /// the stack moves to the top with its new action.
    void Push(sf::Component& panel, std::function<void()> onBack);
    /// `panel` is open, topmost; the back key presses `button` as a tap does (its sound and
    /// its work), when it is shown and can be pressed. Asks for no memory.
    void PushPressing(sf::Component& panel, UIButtonBase* button);
    /// `panel` has closed.
    void Remove(const sf::Component& panel);
    /// The back key: calls the action of the topmost panel that is shown. False when no panel
    /// is shown (the caller then acts for the screen itself).
    bool Back();
    /// The topmost panel shown, or null.
    sf::Component* Top();

private:
    struct Entry {
        sf::Ref<sf::Component> panel;
        sf::Ref<UIButtonBase> pressed;
        std::function<void()> onBack;
    };
    /// Forgets the panels that have gone or are hidden from the top down.
    void DropHidden();

    std::vector<Entry> entries_;
};

}  // namespace Brindle::UI
