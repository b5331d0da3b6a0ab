#pragma once
#include "ui/SimplePanel.h"

/// The lobby's panel offering gold for watching an advertisement.
///
/// A stand-in until the reward panels are built: its watch button asks for the rewarded
/// advertisement "Lobby-Gold" and closes; the reward box that pays the gold when the
/// advertisement has been watched comes with the real panel.
class UIPanelGoldADS : public SimplePanel {
public:
    SF_COMPONENT(UIPanelGoldADS)

    sf::Ref<Brindle::UI::UIButtonBase> btnWatch;

    void Awake() override;
};
