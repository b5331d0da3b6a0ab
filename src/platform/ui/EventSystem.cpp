#include "platform/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

namespace sf::ui {
namespace {

/// The nearest node that is `a` or above it and also `b` or above `b`, or null.
Node* CommonRoot(Node* a, Node* b) {
    for (Node* x = a; x; x = x->parent())
        for (Node* y = b; y; y = y->parent())
            if (x == y)
                return x;
    return nullptr;
}

}  // namespace

EventSystem::~EventSystem() {
    StopListening();
}

EventSystem* EventSystem::current(const Engine& engine) {
    return engine.FindComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    Listen();
}

void EventSystem::OnDisable() {
    StopListening();
    ReleaseAll();
    state_.queue.clear();
}

void EventSystem::Listen() {
    if (state_.listening || !node())
        return;
    // Only the first dispatcher of the engine takes the input system's pointers.
    if (current(engine()) != this)
        return;
    Input* input = engine().GetSystem<Input>();
    if (!input)
        return;
    state_.listener =
        input->onPointer.AddListener([this](const PointerEvent& e) { state_.queue.push_back(e); });
    state_.listening = true;
}

void EventSystem::StopListening() {
    if (!state_.listening)
        return;
    if (node())
        if (Input* input = engine().GetSystem<Input>())
            input->onPointer.RemoveListener(state_.listener);
    state_.listening = false;
}

void EventSystem::Update() {
    Listen();  // an input system added after this dispatcher
    // Handlers may make more events (none do today); they wait for the next frame.
    state_.dispatching.clear();
    state_.dispatching.swap(state_.queue);
    for (const PointerEvent& e : state_.dispatching)
        Process(e);
    state_.dispatching.clear();
}

void EventSystem::SetSelectedGameObject(Node* selected) {
    if (state_.selecting) {
        Log::Error("[EventSystem] Attempting to select '" +
                   (selected ? selected->name() : std::string("nothing")) +
                   "' while already selecting an object.");
        return;
    }
    state_.selecting = true;
    Node* previous = state_.selected.get();
    if (selected != previous) {
        BaseEventData data{this};
        Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
        state_.selected = selected;
        Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    }
    state_.selecting = false;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const PointerEventData& d : state_.pointers)
        if (d.pointerId == pointerId)
            return &d;
    return nullptr;
}

bool EventSystem::IsPointerOverWidget(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d && d->pointerEnter;
}

PointerEventData& EventSystem::DataFor(int pointerId, glm::vec2 position) {
    for (PointerEventData& d : state_.pointers)
        if (d.pointerId == pointerId)
            return d;
    PointerEventData& d = state_.pointers.emplace_back();
    d.eventSystem = this;
    d.pointerId = pointerId;
    d.position = d.pressPosition = position;
    return d;
}

Node* EventSystem::HitTest(glm::vec2 position) const {
    const UISystem* ui = UISystem::Find(engine());
    const Graphic* g = ui ? ui->Raycast(position) : nullptr;
    return g ? g->node() : nullptr;
}

void EventSystem::Process(const PointerEvent& e) {
    ++state_.processing;
    Dispatch(e);
    if (--state_.processing == 0 && !isActiveAndEnabled())
        state_.pointers.clear();
}

void EventSystem::Dispatch(const PointerEvent& e) {
    PointerEventData& data = DataFor(e.id, e.position);
    data.delta = e.position - data.position;
    data.position = e.position;
    data.button = PointerButton::Primary;
    Node* hit = HitTest(e.position);
    switch (e.phase) {
        case PointerPhase::Down:
            if (data.pressed)  // a release went missing: end that press first
                Release(data, nullptr, false);
            Hover(data, hit);
            Press(data, hit);
            break;
        case PointerPhase::Move:
            Hover(data, hit);
            if (data.pressed)
                Drag(data);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel: {
            Release(data, hit, e.phase == PointerPhase::Up);
            // A lifted finger is gone; the mouse stays and goes on hovering.
            if (e.id != kMousePointerId) {
                Hover(data, nullptr);
                const int id = e.id;
                std::erase_if(state_.pointers,
                              [id](const PointerEventData& d) { return d.pointerId == id; });
            } else {
                Hover(data, hit);
            }
            break;
        }
    }
}

void EventSystem::Hover(PointerEventData& data, Node* hit) {
    Node* previous = data.pointerEnter.get();
    if (previous == hit)
        return;
    // Exit from the old object up to the first object both share, enter down to the new one.
    Node* common = CommonRoot(previous, hit);
    for (Node* n = previous; n && n != common; n = n->parent())
        Execute<IPointerExitHandler>(n, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    data.pointerEnter = hit;
    // Enter from the hit object upwards, as the exits go, until the shared part.
    for (Node* n = hit; n && n != common; n = n->parent())
        Execute<IPointerEnterHandler>(n, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Press(PointerEventData& data, Node* hit) {
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.delta = glm::vec2(0.0f);
    data.rawPointerPress = hit;

    // A press outside the selected object clears the selection.
    Node* selectable = GetEventHandler<ISelectHandler>(hit);
    if (selectable != state_.selected.get())
        SetSelectedGameObject(nullptr);

    Node* press = ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!press)
        press = GetEventHandler<IPointerClickHandler>(hit);
    data.pointerPress = press;
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (Node* drag = data.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::Drag(PointerEventData& data) {
    Node* drag = data.pointerDrag.get();
    if (!drag)
        return;
    if (!data.dragging) {
        const float moved = glm::length(data.position - data.pressPosition);
        if (data.useDragThreshold && moved < pixelDragThreshold)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    // A drag that another object took ends the press: no click, an up for the pressed object.
    if (Node* press = data.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerEventData& data, Node* hit, bool click) {
    if (!data.pressed)
        return;
    Node* press = data.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (click && press && data.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(hit) == press)
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (Node* drag = data.pointerDrag.get(); drag && data.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.pressed = false;
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::ReleaseAll() {
    // Nothing stays pressed or hovered by a dispatcher that no longer listens. A handler may
    // get here (disabling the dispatcher) while an event is dispatched: the list then stays
    // until that event is done.
    for (size_t i = 0; i < state_.pointers.size(); ++i) {
        Release(state_.pointers[i], nullptr, false);
        Hover(state_.pointers[i], nullptr);
    }
    if (state_.processing == 0)
        state_.pointers.clear();
}

}  // namespace sf::ui
