#pragma once
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

class UIPanelOKBox;

/// The back key of the whole game: the input system's "Cancel" (Escape, Backspace, the phone's
/// Back, a pad's Back and Start). It closes the panel opened last (Brindle::UI::UIBackStack);
/// with none open it pauses a match and shows its options, or on the title and in the lobby
/// asks "Quit the game?". It does nothing while the transition cover is up or a service's view
/// (an advertisement, the leaderboard) holds the screen.
class UIBackKey : public sf::Component {
public:
    SF_COMPONENT(UIBackKey)

    /// The confirmation asked before the game closes: YES quits (saving first), NO closes it.
    sf::Ref<UIPanelOKBox> quitBox;

    ~UIBackKey() override;
    void Awake() override;
    void Update() override;

    /// What a press of the back key does now.
    void Back();

private:
    void Unwire();

    struct Wiring {
        sf::ListenerId ok = 0;
        sf::ListenerId no = 0;
    };
    sf::FreshOnCopy<Wiring> wiring;
};
