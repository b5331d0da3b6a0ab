/*
 * Keeps the open panels in a vector whose last entry is the topmost, one entry per panel because
 * both pushes first remove the panel. Back and Top drop gone or hidden entries from the end before
 * they read it, so even asking for the top can shrink the stack. A hidden panel beneath a shown
 * one stays until it surfaces.
 */
#include "ui/framework/UIBackStack.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "ui/framework/UIButtonBase.h"

namespace Brindle::UI {

UIBackStack::UIBackStack() {
    entries_.reserve(16);  // panels open on one another: a handful at most
}

UIBackStack& UIBackStack::Of(sf::Engine& engine) {
    if (UIBackStack* stack = engine.GetSystem<UIBackStack>())
        return *stack;
    return engine.AddSystem<UIBackStack>();
}

void UIBackStack::Push(sf::Component& panel, std::function<void()> onBack) {
    Remove(panel);
    entries_.push_back({sf::Ref<sf::Component>(&panel), {}, std::move(onBack)});
}

void UIBackStack::PushPressing(sf::Component& panel, UIButtonBase* button) {
    Remove(panel);
    entries_.push_back({sf::Ref<sf::Component>(&panel), sf::Ref<UIButtonBase>(button), {}});
}

void UIBackStack::Remove(const sf::Component& panel) {
    // Entries whose panel reference has gone null are swept out too, wherever they lie.
    std::erase_if(entries_, [&](const Entry& e) { return !e.panel || e.panel.get() == &panel; });
}

void UIBackStack::DropHidden() {
    while (!entries_.empty()) {
        const sf::Component* top = entries_.back().panel.get();
        if (top && top->node()->activeInHierarchy())
            return;
        entries_.pop_back();
    }
}

sf::Component* UIBackStack::Top() {
    DropHidden();
    return entries_.empty() ? nullptr : entries_.back().panel.get();
}

bool UIBackStack::Back() {
    if (!Top())
        return false;
    if (UIButtonBase* button = entries_.back().pressed.get()) {
        const auto* widget = button->node()->GetComponent<sf::ui::Button>();
        // Without a Button widget on its node, being shown is enough for a press.
        if (button->node()->activeInHierarchy() && (!widget || widget->IsInteractable()))
            button->Click();
        // A button that cannot be pressed still uses up the key, so the caller does not act for
        // the screen.
        return true;
    }
    // The action may close the panel and so change the stack: it runs from a copy.
    const std::function<void()> action = entries_.back().onBack;
    if (action)
        action();
    return true;
}

}  // namespace Brindle::UI
