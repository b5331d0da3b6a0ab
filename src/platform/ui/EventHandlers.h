#pragma once
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/ui/PointerEventData.h"

namespace sf::ui {

// Notifications of the pointer dispatcher. A component takes one by deriving from its
// interface; the dispatcher looks from the widget under the pointer upwards for the first
// node with an enabled component that takes it, and tells every such component on that node.

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
/// A release over the object that took the press, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
/// Right after the press, when this object will receive the drag.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};

/// Whether the node has an enabled component taking H.
template <class H>
bool HasHandler(const Node& node) {
    for (const auto& c : node.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            return true;
    return false;
}

/// Calls `call(handler)` on every enabled component of the node taking H, in component order.
/// Returns whether there was one.
template <class H, class F>
bool Execute(Node* node, F&& call) {
    if (!node || !node->activeInHierarchy())
        return false;
    bool any = false;
    // By index, over the components there are now: a handler may add components.
    const size_t count = node->components().size();
    for (size_t i = 0; i < count && i < node->components().size(); ++i) {
        Component* c = node->components()[i].get();
        if (!c->isActiveAndEnabled())
            continue;
        if (H* h = dynamic_cast<H*>(c)) {
            any = true;
            call(*h);
        }
    }
    return any;
}

/// The node itself or its nearest ancestor with an enabled component taking H, or null.
template <class H>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->parent())
        if (n->activeInHierarchy() && HasHandler<H>(*n))
            return n;
    return nullptr;
}

/// Execute on the first node from `node` upwards that takes H; returns that node or null.
template <class H, class F>
Node* ExecuteHierarchy(Node* node, F&& call) {
    Node* target = GetEventHandler<H>(node);
    if (target)
        Execute<H>(target, call);
    return target;
}

}  // namespace sf::ui
