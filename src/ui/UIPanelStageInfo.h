#pragma once
#include "ui/SimplePanel.h"

namespace sf::ui {
class Text;
}

/// The lobby's stage choice.
///
/// A stand-in until the stage panel is built: it shows one unlocked stage at a time (the
/// highest one first), steps through the unlocked stages with its arrows, and its
/// play button stores the stage shown as the current one and starts the match.
class UIPanelStageInfo : public SimplePanel {
public:
    SF_COMPONENT(UIPanelStageInfo)

    sf::Ref<sf::ui::Text> textStage;
    sf::Ref<sf::ui::Text> textName;
    sf::Ref<sf::ui::Text> textReward;
    sf::Ref<Brindle::UI::UIButtonBase> btnPrev;
    sf::Ref<Brindle::UI::UIButtonBase> btnNext;
    sf::Ref<Brindle::UI::UIButtonBase> btnPlay;

    void Awake() override;
    using SimplePanel::Open;
    void Open() override;

    int GetSelected() const { return selected; }

private:
    void Show(int stage);
    void Play();

    int selected = 1;
};
