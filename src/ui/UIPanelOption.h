#pragma once
#include "ui/SimplePanel.h"

/// The lobby's options panel.
///
/// A stand-in until the options panel is built: a close button and a button that quits the
/// game (saving first). The music and effect volume sliders come with the real panel.
class UIPanelOption : public SimplePanel {
public:
    SF_COMPONENT(UIPanelOption)

    sf::Ref<Brindle::UI::UIButtonBase> btnQuit;

    void Awake() override;
};
