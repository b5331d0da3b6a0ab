#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "presentation/HudLayout.h"
#include "presentation/HudRenderer.h"

namespace sf {
class Canvas2D;
struct PointerEvent;
}  // namespace sf
class Ingame;
class UIGame;

/// Shows a match in a window: draws the HUD over the 3D view through the renderer's overlay,
/// turns touches on the attack and skill buttons into presses of the input system's "Attack"
/// and "Skill" buttons, keeps the HUD joystick's area and size in step with the screen, and
/// points the camera: the start grid while the runners drop in, the fallen runner after a
/// loss, the dancing runner after a win. Lives in the course scene, beside the match.
class MatchView : public sf::Component {
public:
    SF_COMPONENT(MatchView)

    /// The match shown; the first one in the loaded scenes when unset.
    sf::Ref<Ingame> ingame;

    MatchView() = default;
    MatchView(const MatchView& other);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// The layout for the current screen size.
    HudLayout Layout() const { return HudLayout(screenSize); }
    /// Handles a pointer for the round buttons; true when a button took it.
    bool HandlePointer(const sf::PointerEvent& event);
    /// What the HUD shows now.
    HudView CurrentView() const;
    /// Draws the HUD on the canvas (the renderer's overlay calls it each frame).
    void Draw(sf::Canvas2D& canvas);

    HudLayout::Button pressedButton() const { return pressed; }

private:
    void Bind();
    void FollowMatch();
    void SetScreenSize(glm::vec2 size);
    void Press(HudLayout::Button button, bool down);
    UIGame* Hud() const;

    glm::vec2 screenSize{HudLayout::kReferenceWidth * 0.5f, HudLayout::kReferenceHeight * 0.5f};
    bool bound = false;
    HudLayout::Button pressed = HudLayout::Button::None;
    int pressedPointer = -1;
    sf::ListenerId pointerListener = 0;
    sf::ListenerId drawListener = 0;
    bool listeningPointers = false;
    bool listeningDraw = false;
    double raceStartTime = -1.0;
    double redLightTime = -1.0;
    double resultTime = -1.0;
    int shownResult = 0;  ///< 0 none, 1 lost, 2 won: the camera mode already set
};
