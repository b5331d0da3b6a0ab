#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf::ui {
class RectTransform;
}
namespace Brindle::UI {
class UIButtonBase;
}

/// A yes/no confirmation box. It decides nothing: its buttons raise onOK and onExit (after the
/// press sound) and its owner's listeners act; opening and closing only show and hide it. While
/// it shows, the back key presses NO.
class UIPanelOKBox : public sf::Component {
public:
    SF_COMPONENT(UIPanelOKBox)

    sf::Event<> onOK;
    sf::Event<> onExit;
    sf::Ref<Brindle::UI::UIButtonBase> btnExit;
    sf::Ref<Brindle::UI::UIButtonBase> btnOK;
    /// Kept like those of the sliding panels; the box itself never moves.
    sf::Ref<sf::ui::RectTransform> panelRect;
    glm::vec2 originPosition{0.0f};

    ~UIPanelOKBox() override;

    /// Wires the two buttons.
    void Awake() override;

    /// Shows the box.
    void Open();
    /// Hides the box.
    void Close();

private:
    void Unwire();

    struct Wiring {
        sf::ListenerId exit = 0;
        sf::ListenerId ok = 0;
    };
    sf::FreshOnCopy<Wiring> wiring;
};
