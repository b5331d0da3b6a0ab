#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"

namespace sf::ui {
class Text;
}
namespace Brindle::UI {
class UIButtonBase;
}
class Ingame;

/// The controls explained (content: data/UI/Tutorial.json). Its card lists the controls of the
/// input in use, the touch joystick and buttons or the keys, and follows a change of device
/// while it shows; it opens from the options panels (HOW TO PLAY), taking every touch until it
/// is closed.
///
/// Over a match's race (`overRace`) it also plays the first match of a new profile through: the
/// card over the start of the race, then a prompt at each step (run, freeze at the red light,
/// the attack and the skill), each at its cue of the match. SKIP ends it at once; it is stored
/// as seen (the profile's own record is not touched) once it has ended, been skipped or the
/// match is over. In every match the prompt to run comes back when the player has stood still
/// through `idleSeconds` of the songs.
class UITutorial : public sf::Component {
public:
    SF_COMPONENT(UITutorial)

    /// What brings a step on.
    enum class Cue : int32_t {
        Start = 0,       ///< the start signal
        GreenLight = 1,  ///< a green light (the `count`-th)
        RedLight = 2,    ///< a red light (the `count`-th)
    };
    /// What ends a step (a later step's cue ends it in any case).
    enum class Until : int32_t {
        Seconds = 0,    ///< `seconds` after it showed
        Moved = 1,      ///< the player runs (or `seconds` pass)
        NextPhase = 2,  ///< the next light
    };
    struct Step {
        Cue cue = Cue::Start;
        int count = 1;
        std::string touch;  ///< the prompt with the touch controls
        std::string keys;   ///< with the keyboard
        std::string pad;    ///< with a pad (the keys' text when empty)
        std::string detail;
        /// Shown with the prompt: a hint over the control it talks about (optional).
        sf::Ref<sf::Node> marker;
        Until until = Until::Seconds;
        float seconds = 4.0f;
    };

    /// The card: its backdrop takes every touch while it shows.
    sf::Ref<sf::Node> card;
    /// The card's controls for touch and for keys (a pad is shown the keys).
    sf::Ref<sf::Node> touchControls;
    sf::Ref<sf::Node> keyControls;
    /// Closes the card; in the first match the steps go on.
    sf::Ref<Brindle::UI::UIButtonBase> btnDone;
    /// Ends the whole tutorial (optional).
    sf::Ref<Brindle::UI::UIButtonBase> btnSkip;
    /// The prompt over the race, letting every touch through.
    sf::Ref<sf::Node> prompt;
    sf::Ref<sf::ui::Text> textPrompt;
    sf::Ref<sf::ui::Text> textDetail;
    std::vector<Step> steps;
    /// This copy plays over the race of its HUD: a new profile's first match through, and the
    /// prompt to run when the player stands still.
    bool overRace = false;
    /// Seconds of songs standing still (the red lights between not counted) before the first
    /// step's prompt comes back, in every match; 0 never.
    float idleSeconds = 4.0f;

    ~UITutorial() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the card (HOW TO PLAY).
    void OpenCard();
    void CloseCard();
    bool IsCardOpen() const;
    /// Ends the first match's tutorial and stores it as seen.
    void Skip();
    /// Whether the first match's steps are being played.
    bool IsPlaying() const { return run_.playing; }
    /// The step shown, or -1.
    int GetShownStep() const { return run_.shown; }
    /// Whether the card shows the keys (the input in use is a keyboard or a pad).
    bool ShowsKeys() const { return run_.keys; }

private:
    void OnCue(Cue cue, int count);
    void ShowStep(int index);
    void HidePrompt();
    void Finish();
    void ShowControlsOfDevice();
    const std::string& TextOf(const Step& step) const;
    bool PlayerMoves() const;
    Ingame* Match() const;
    void Unlisten();

    struct RunState {
        sf::Ref<Ingame> match;
        bool playing = false;
        int shown = -1;
        double shownAt = 0.0;
        int greens = 0;
        int reds = 0;
        bool keys = false;
        bool idlePrompt = false;
        bool seenAll = false;     ///< every step has been shown
        float stillGreen = 0.0f;  ///< seconds of songs the player has stood still through
        std::vector<sf::ListenerId> listeners;
    };
    sf::FreshOnCopy<RunState> run_;
};
