#pragma once
#include "platform/core/Routine.h"
#include "ui/SimplePanel.h"

/// The bonus box offered for a while on coming back to the lobby.
///
/// A stand-in until the reward panels are built: it shows its box for the time given, and its
/// take button asks for the rewarded advertisement "Lobby_Bonus_Reward" and hides the box; the
/// box opener that pays the bonus comes with the real panel.
class UIBonusReward : public SimplePanel {
public:
    SF_COMPONENT(UIBonusReward)

    sf::Ref<Brindle::UI::UIButtonBase> btnTake;

    void Awake() override;
    using SimplePanel::Open;
    /// Shows the box; it hides itself after `timeLimit` seconds of game time unless taken.
    void Open(float timeLimit);
    void Close() override;
    bool IsOpened() const;

private:
    sf::Routine HideAfter(float seconds);
    sf::RoutineHandle timer;
};
