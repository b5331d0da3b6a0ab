#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace Brindle::UI {

namespace detail {
/// Whether T names a component kind that the creation step can look up on the node.
template <class T>
struct ComponentLookup : std::false_type {};
template <class C>
requires std::is_base_of_v<sf::Component, C>
struct ComponentLookup<C*> : std::true_type {
    static C* Get(const sf::Node& node) { return node.GetComponent<C>(); }
};
template <class C>
requires std::is_base_of_v<sf::Component, C>
struct ComponentLookup<sf::Ref<C>> : std::true_type {
    static sf::Ref<C> Get(const sf::Node& node) { return node.GetComponent<C>(); }
};
}  // namespace detail

/// A wrapper around the clickable button widget on the same node that carries a data value of
/// type T and re-raises the widget's click, selection and pointer notifications as events that
/// hand that value to their listeners.
template <class T>
class UIButtonBaseOf : public sf::Component,
                       public sf::ui::ISelectHandler,
                       public sf::ui::IPointerEnterHandler,
                       public sf::ui::IPointerExitHandler,
                       public sf::ui::IPointerDownHandler,
                       public sf::ui::IPointerUpHandler {
public:
    /// An ordered list of callbacks taking one T: anyone may subscribe and unsubscribe, only
    /// the button raises it. Listeners belong to their button and are not copied with it.
    class ButtonEvent {
    public:
        using Callback = std::function<void(T)>;
        ButtonEvent() = default;
        ButtonEvent(const ButtonEvent&) {}
        ButtonEvent& operator=(const ButtonEvent&) { return *this; }

        sf::ListenerId AddListener(Callback callback) {
            return event_.AddListener(std::move(callback));
        }
        sf::ListenerId operator+=(Callback callback) { return AddListener(std::move(callback)); }
        bool RemoveListener(sf::ListenerId id) { return event_.RemoveListener(id); }
        size_t ListenerCount() const { return event_.ListenerCount(); }

    private:
        friend class UIButtonBaseOf;
        void Invoke(T value) {
            if (event_.ListenerCount() > 0)
                event_.Invoke(value);
        }
        sf::Event<T> event_;
    };

    ButtonEvent onClick;
    /// Can be subscribed to; nothing raises it.
    ButtonEvent onPress;
    ButtonEvent onSelect;
    ButtonEvent onPointEnter;
    ButtonEvent onPointExit;
    ButtonEvent onPointLeftDown;
    ButtonEvent onPointRightDown;
    ButtonEvent onPointLeftUp;
    ButtonEvent onPointRightUp;

    /// The scene's dispatcher, found at initialisation.
    sf::Ref<sf::ui::EventSystem> eventSystem;

    UIButtonBaseOf() = default;
    UIButtonBaseOf(const UIButtonBaseOf& other)
        : sf::Component(other), t(other.t), clickListener(other.clickListener) {}
    ~UIButtonBaseOf() override {
        if (sf::ui::Button* b = btn.get())
            b->onClick.RemoveListener(clickListener);
    }

    /// The creation step: `t` becomes the component of kind T on the node (none when there is
    /// no such component; a T that is not a component kind keeps its value), then Initialize.
    void Awake() override {
        if constexpr (detail::ComponentLookup<T>::value)
            t = detail::ComponentLookup<T>::Get(*node());
        Initialize();
    }
    virtual void SetData(T value) { t = value; }
    virtual T GetData() { return t; }
    /// A programmatic click that hands `param` instead of the button's value.
    virtual void Click(T param) {
        OnClicked(param);
        onClick.Invoke(param);
    }
    /// What a click on the widget runs: OnClicked(t), then onClick with t.
    void Click() {
        OnClicked(t);
        onClick.Invoke(t);
    }
    /// Shows a picture on the widget's target image, if it has one.
    void SetImage(const std::string& sprite) {
        if (sf::ui::Button* b = button())
            if (sf::ui::Image* img = b->image())
                img->sprite = sprite;
    }
    /// Whether the dispatcher's selected object is this button's node.
    bool IsSelected() {
        sf::ui::EventSystem* es = Dispatcher();
        return es && es->currentSelectedGameObject() == node();
    }

protected:
    /// The widget on the same node, looked up on first use.
    sf::ui::Button* button() {
        if (!btn && node())
            btn = node()->template GetComponent<sf::ui::Button>();  // clang needs the hint
        return btn.get();
    }
    /// Finds the dispatcher and makes a click on the widget run Click().
    virtual void Initialize() {
        eventSystem = sf::ui::EventSystem::current(engine());
        if (sf::ui::Button* b = button()) {
            // A button copied from a live one carries the original's listener: replace it.
            b->onClick.RemoveListener(clickListener);
            // A plain handle keeps the callback within std::function, off the heap: a button
            // first shown in play (the race's own) wakes there.
            const sf::WeakHandle<UIButtonBaseOf> self(this);
            clickListener = b->onClick.AddListener([self] {
                if (UIButtonBaseOf* button = self.get())
                    button->Click();
            });
        }
    }
    virtual void OnClicked() {}
    virtual void OnClicked(T /*value*/) { OnClicked(); }
    virtual void OnPointEnter(sf::ui::PointerEventData& /*data*/) {}
    virtual void OnPointExit(sf::ui::PointerEventData& /*data*/) {}
    virtual void OnPointDown(sf::ui::PointerEventData& /*data*/) {}

    T t{};

private:
    void OnSelect(sf::ui::BaseEventData& /*data*/) override {
        if (sf::ui::EventSystem* es = Dispatcher(); es && !es->alreadySelecting())
            es->SetSelectedGameObject(node());
        onSelect.Invoke(t);
    }
    void OnPointerEnter(sf::ui::PointerEventData& data) override {
        if (!Reacts())
            return;
        OnPointEnter(data);
        onPointEnter.Invoke(t);
    }
    void OnPointerExit(sf::ui::PointerEventData& data) override {
        if (!Reacts())
            return;
        OnPointExit(data);
        onPointExit.Invoke(t);
    }
    void OnPointerDown(sf::ui::PointerEventData& data) override {
        if (!Reacts())
            return;
        OnPointDown(data);
        if (data.button == sf::ui::PointerButton::Primary)
            onPointLeftDown.Invoke(t);
        else if (data.button == sf::ui::PointerButton::Secondary)
            onPointRightDown.Invoke(t);
    }
    void OnPointerUp(sf::ui::PointerEventData& data) override {
        if (!Reacts())
            return;
        if (data.button == sf::ui::PointerButton::Primary)
            onPointLeftUp.Invoke(t);
        else if (data.button == sf::ui::PointerButton::Secondary)
            onPointRightUp.Invoke(t);
    }

    /// The widget exists and its own interactable flag is set.
    bool Reacts() {
        sf::ui::Button* b = button();
        return b && b->interactable();
    }
    /// The dispatcher found at initialisation, or (when there was none yet, as when it is
    /// created after this button) the scene's first one now.
    sf::ui::EventSystem* Dispatcher() {
        if (!eventSystem && node())
            eventSystem = sf::ui::EventSystem::current(engine());
        return eventSystem.get();
    }

    sf::Ref<sf::ui::Button> btn;
    sf::ListenerId clickListener = 0;
};

/// The button wrapper whose data value is its own node: every click listener receives the
/// clicked button's node. Every button of the game is one of these (or a subclass).
class UIButtonBase : public UIButtonBaseOf<sf::Node*> {
public:
    SF_COMPONENT(UIButtonBase)

    void Awake() override;
};

}  // namespace Brindle::UI
