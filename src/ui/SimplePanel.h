#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"

namespace Brindle::UI {
class UIButtonBase;
}

/// A panel shown by activating its node and hidden by deactivating it, with a close button
/// (sound, then Close). The lobby's stand-in panels are made of it.
class SimplePanel : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(SimplePanel)

    sf::Ref<Brindle::UI::UIButtonBase> btnClose;

    void Awake() override;
    void Open() override;
    void Close() override;

protected:
    /// Plays the button sound, then runs `work`, when `button` is clicked.
    static void Wire(const sf::Ref<Brindle::UI::UIButtonBase>& button, std::function<void()> work);
};
