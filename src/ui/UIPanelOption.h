#pragma once
#include "ui/UIOptionPanel.h"

/// The lobby's options (the panel controller's "option"). Besides the volumes it turns the
/// ghost of the stage's fastest clear on and off (a button showing "ON" or "OFF", stored at
/// once). Confirming the exit saves the profile and quits the game.
class UIPanelOption : public UIOptionPanel {
public:
    SF_COMPONENT(UIPanelOption)

    /// Sound, then the ghost option turned over (optional).
    sf::Ref<Brindle::UI::UIButtonBase> btnGhost;
    sf::Ref<sf::ui::Text> textGhost;

    void Awake() override;
    void Open() override;

protected:
    void ExitConfirmed() override;

private:
    void ShowGhostOption();
};
