#pragma once
#include "platform/core/FreshOnCopy.h"
#include "ui/UIOptionPanel.h"

/// The options of the match, opened by the HUD's options button; the match runs on behind it.
/// Opened by the back key (OpenPaused) it is the match's pause: the match's time stands still
/// until the panel closes. Confirming the exit abandons the match without a result and returns
/// to the lobby.
class UIPanelGameOption : public UIOptionPanel {
public:
    SF_COMPONENT(UIPanelGameOption)

    /// Shown while the match runs on behind the panel, and while it is paused (optional).
    sf::Ref<sf::Node> runningNote;
    sf::Ref<sf::Node> pausedNote;

    void Open() override;
    /// Opens the panel and pauses the match until it closes.
    void OpenPaused();
    void Close() override;
    void OnDestroy() override;
    bool IsPausing() const { return state_.pausing; }

protected:
    void ExitConfirmed() override;

private:
    void ShowNotes();

    struct State {
        bool pausing = false;
    };
    sf::FreshOnCopy<State> state_;
};
