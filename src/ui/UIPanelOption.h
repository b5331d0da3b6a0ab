#pragma once
#include "ui/UIOptionPanel.h"

/// The lobby's options (the panel controller's "option"). Confirming the exit saves the profile
/// and quits the game.
class UIPanelOption : public UIOptionPanel {
public:
    SF_COMPONENT(UIPanelOption)

protected:
    void ExitConfirmed() override;
};
