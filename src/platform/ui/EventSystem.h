#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/PointerEventData.h"

namespace sf {
class Engine;
class Node;
}  // namespace sf

namespace sf::ui {

/// The pointer dispatcher of the widgets, and the selection. Every pointer of the input system
/// (the mouse and each touch) is followed on its own: it goes to the topmost widget under it
/// (canvases by sort order, later siblings over earlier ones), so a widget or a full-screen
/// blocker on top keeps it from what lies beneath, and a canvas group that does not block
/// pointers lets it through. The dispatcher raises enter and exit as the pointer moves over
/// widgets, down and up, a click when the pointer is released over what it pressed, and,
/// once the pointer has moved far enough, begin-drag, drag and end-drag on the nearest drag
/// handler. A press on a selectable widget selects it; a press elsewhere clears the selection.
///
/// The input system's pointer events of a frame are dispatched in this component's Update, in
/// the order they arrived. Only the first enabled dispatcher of an engine listens.
class EventSystem : public Component {
public:
    SF_COMPONENT(EventSystem)

    /// Screen pixels a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10.0f;

    EventSystem() = default;
    ~EventSystem() override;

    /// The first active dispatcher in the engine's loaded scenes, or null.
    static EventSystem* current(const Engine& engine);

    Node* currentSelectedGameObject() const { return state_.selected.get(); }
    /// Set while the selection changes (deselect and select notifications are running).
    bool alreadySelecting() const { return state_.selecting; }
    /// Deselects the selected object and selects `selected` (null: none). Refused, with an
    /// error in the log, while a selection change is under way.
    void SetSelectedGameObject(Node* selected);

    /// Dispatches one pointer event now.
    void Process(const PointerEvent& event);
    /// A pointer's state while the dispatcher follows it (pressed touches, the mouse), or null.
    const PointerEventData* GetPointerData(int pointerId) const;
    /// Whether the pointer is over a widget that takes pointers.
    bool IsPointerOverWidget(int pointerId) const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Dispatch(const PointerEvent& event);
    PointerEventData& DataFor(int pointerId, glm::vec2 position);
    void Press(PointerEventData& data, Node* hit);
    void Release(PointerEventData& data, Node* hit, bool click);
    void Drag(PointerEventData& data);
    void Hover(PointerEventData& data, Node* hit);
    Node* HitTest(glm::vec2 position) const;
    void Listen();
    void StopListening();
    void ReleaseAll();

    struct State {
        Ref<Node> selected;
        bool selecting = false;
        std::vector<PointerEventData> pointers;
        std::vector<PointerEvent> queue, dispatching;
        ListenerId listener = 0;
        bool listening = false;
        int processing = 0;  // events being dispatched (a handler may disable the dispatcher)
    };
    FreshOnCopy<State> state_;
};

}  // namespace sf::ui
