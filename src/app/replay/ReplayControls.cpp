/*
 * Turns the input system's state for one frame into a ReplayFrame, and puts such a frame back.
 * Read samples axes, buttons and screen size, while ToReplay converts pointer events one at a
 * time; Apply goes the other way, through overrides on the same input object. Both directions
 * share the names and button bits below, so a control added to one has to be added to the other.
 */
#include "app/replay/ReplayControls.h"

#include <algorithm>

#include "match/Ingame.h"
#include "platform/input/Input.h"

namespace {

// The player's runner reads these axes (its default names) and the HUD these buttons.
constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";
constexpr const char* kAttack = "Attack";
constexpr const char* kSkill = "Skill";
// Read keeps just the press of this button, as the single bit CancelDown.
constexpr const char* kCancel = "Cancel";

uint8_t ButtonBits(const sf::Input& input, const char* name, uint8_t held, uint8_t down,
                   uint8_t up) {
    return static_cast<uint8_t>((input.GetButton(name) ? held : 0) |
                                (input.GetButtonDown(name) ? down : 0) |
                                (input.GetButtonUp(name) ? up : 0));
}

// Clamped before the cast, which would otherwise wrap: a size of 70000 becomes 65535 here, not
// 4464.
uint16_t ScreenUnits(int size) {
    return static_cast<uint16_t>(std::clamp(size, 0, 65535));
}

}  // namespace

ReplayFrame ReplayControls::Read() const {
    ReplayFrame f;
    f.axes[ReplayFrame::Horizontal] = input_.GetAxisRaw(kHorizontal);
    f.axes[ReplayFrame::Vertical] = input_.GetAxisRaw(kVertical);
    using B = ReplayFrame;
    f.buttons = ButtonBits(input_, kAttack, B::AttackHeld, B::AttackDown, B::AttackUp) |
                ButtonBits(input_, kSkill, B::SkillHeld, B::SkillDown, B::SkillUp) |
                (input_.GetButtonDown(kCancel) ? B::CancelDown : 0);
    f.screenWidth = ScreenUnits(input_.screenWidth());
    f.screenHeight = ScreenUnits(input_.screenHeight());
    return f;
}

// Looks at neither deltaTime nor pointerCount, so the caller has to pass exactly this frame's
// slice of Replay::pointers.
void ReplayControls::Apply(const ReplayFrame& f, std::span<const ReplayPointer> pointers) {
    input_.OverrideAxis(kHorizontal, f.axes[ReplayFrame::Horizontal]);
    input_.OverrideAxis(kVertical, f.axes[ReplayFrame::Vertical]);
    using B = ReplayFrame;
    const auto bit = [&](uint8_t mask) { return (f.buttons & mask) != 0; };
    input_.OverrideButton(kAttack, bit(B::AttackHeld), bit(B::AttackDown), bit(B::AttackUp));
    input_.OverrideButton(kSkill, bit(B::SkillHeld), bit(B::SkillDown), bit(B::SkillUp));
    // The one recorded bit stands for both held and down; a release is not replayed.
    input_.OverrideButton(kCancel, bit(B::CancelDown), bit(B::CancelDown), false);
    // Set before the pointer events go in, as their positions are pixels of this screen.
    if (input_.screenWidth() != f.screenWidth || input_.screenHeight() != f.screenHeight)
        input_.SetScreenSize(f.screenWidth, f.screenHeight);
    for (const ReplayPointer& p : pointers)
        input_.ApplyPointerEvent(
            sf::PointerEvent{static_cast<sf::PointerPhase>(p.phase), p.id, {p.x, p.y}});
}

ReplayPointer ReplayControls::ToReplay(const sf::PointerEvent& e) {
    return {static_cast<uint8_t>(e.phase), e.id, e.position.x, e.position.y};
}

ReplayOutcome OutcomeOf(const Ingame& match) {
    switch (match.GetResultCause()) {
        case Ingame::ResultCause::Goal:
            return ReplayOutcome::Won;
        case Ingame::ResultCause::Burnt:
            return ReplayOutcome::Burnt;
        case Ingame::ResultCause::OutOfTime:
            return ReplayOutcome::OutOfTime;
        // Leaves the switch for Unfinished below, as does a value outside the enum.
        case Ingame::ResultCause::None:
            break;
    }
    return ReplayOutcome::Unfinished;
}
