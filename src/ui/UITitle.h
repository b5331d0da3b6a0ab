#pragma once
#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"

namespace Brindle::UI {
class CanvasGroupController;
class UIButtonBase;
}  // namespace Brindle::UI

/// The title screen: shown until the player touches it, then it starts the lobby and fades
/// itself out. It is shown once per run.
class UITitle : public Brindle::UI::UIBase {
public:
    SF_COMPONENT(UITitle)

    /// The title canvas's fader.
    sf::Ref<Brindle::UI::CanvasGroupController> canvasGroupController;
    /// The touch-to-start button (the whole screen).
    sf::Ref<Brindle::UI::UIButtonBase> btnTouchToStart;

    /// Wires the button.
    void Awake() override;
    /// Shows the title at once.
    void Open() override;
    /// Fades the title out (about 0.45 s), then hides it; nothing while it is hidden.
    void Close() override;

private:
    void OnTouchToStart();
};
