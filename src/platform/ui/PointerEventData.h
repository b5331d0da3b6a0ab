#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace sf::ui {

class EventSystem;

/// Which button a pointer notification is about. Touches and the mouse's left button are the
/// primary one.
enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

/// What every notification of the dispatcher carries.
struct BaseEventData {
    EventSystem* eventSystem = nullptr;
};

/// One pointer (the mouse or a finger) as the dispatcher follows it. Positions are screen
/// pixels, origin top left, y down.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Primary;
    glm::vec2 position{0.0f};
    /// Movement since the pointer's previous event.
    glm::vec2 delta{0.0f};
    /// Where the pointer went down.
    glm::vec2 pressPosition{0.0f};

    /// The widget under the pointer (the object the last hit test found).
    Ref<Node> pointerEnter;
    /// The object that took the press (its down handler, or else its click handler).
    Ref<Node> pointerPress;
    /// The object hit when the pointer went down, whether it handles anything or not.
    Ref<Node> rawPointerPress;
    /// The object that receives the drag notifications of this press.
    Ref<Node> pointerDrag;

    /// Held down now.
    bool pressed = false;
    /// A release over the pressed object counts as a click (cleared when a drag takes over).
    bool eligibleForClick = false;
    /// A drag has begun.
    bool dragging = false;
    /// A drag begins only after the pointer moved `EventSystem::pixelDragThreshold`; a
    /// potential-drag handler may turn that off (sliders and the joystick follow at once).
    bool useDragThreshold = true;
};

}  // namespace sf::ui
