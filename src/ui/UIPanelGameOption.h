#pragma once
#include "ui/UIOptionPanel.h"

/// The options of the match, opened by the HUD's options button; the match runs on behind it.
/// Confirming the exit abandons the match without a result and returns to the lobby.
class UIPanelGameOption : public UIOptionPanel {
public:
    SF_COMPONENT(UIPanelGameOption)

protected:
    void ExitConfirmed() override;
};
