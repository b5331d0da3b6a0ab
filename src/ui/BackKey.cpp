#include "ui/BackKey.h"

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "ui/framework/UIBackStack.h"
#include "ui/framework/UIButtonBase.h"

namespace BackKey {

void Presses(sf::Component& panel, Brindle::UI::UIButtonBase* button) {
    Does(panel, [ref = sf::Ref<Brindle::UI::UIButtonBase>(button)] {
        Brindle::UI::UIButtonBase* b = ref.get();
        if (!b || !b->node()->activeInHierarchy())
            return;
        const auto* widget = b->node()->GetComponent<sf::ui::Button>();
        if (!widget || widget->IsInteractable())
            b->Click();
    });
}

void Does(sf::Component& panel, std::function<void()> action) {
    Brindle::UI::UIBackStack::Of(panel.engine()).Push(panel, std::move(action));
}

void Forget(const sf::Component& panel) {
    Brindle::UI::UIBackStack::Of(panel.engine()).Remove(panel);
}

}  // namespace BackKey
