#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIPainter.h"

namespace sf {
class TypeRegistry;
}

namespace sf::ui {

void RegisterUITypes(TypeRegistry& registry);

class Graphic;
class Image;
class EventSystem;

/// How a selectable widget shows its state on its target graphic.
enum class Transition {
    None = 0,
    ColorTint = 1,   ///< tints the graphic with the state's colour
    SpriteSwap = 2,  ///< shows the state's picture on the graphic (an Image)
};

/// The tints of the states (they multiply the graphic's own colour).
struct ColorBlock {
    Color normalColor{1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// White by default: on a phone the last button touched stays selected.
    Color selectedColor{1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// The pictures of the states (empty: the graphic's own).
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
};

/// Base of the widgets a pointer works (buttons, sliders): the interactable flag, the looks of
/// the normal, highlighted, pressed, selected and disabled states, and selection on press. The
/// look is worked out again only when something it shows may have changed (a pointer, the
/// flag, a canvas group above, the place in the tree), and then not before the widgets are
/// drawn: a headless run never does it.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    /// The graphic that shows the state; the node's own graphic when left empty.
    Ref<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;

    ~Selectable() override;

    /// The widget's own flag; see IsInteractable for what counts.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// The own flag and those of the canvas groups above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    /// The target graphic if it is an image, else null.
    Image* image() const;
    /// Shows the current state on the target graphic now.
    void ApplyLook();
    /// The look is shown again before the widgets are next drawn: call it after changing the
    /// settings above (target, transition, colours, pictures) at run time.
    void RefreshLook();
    /// Whether the look waits to be shown again.
    bool lookStale() const { return look_.stale; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

protected:
    bool isPointerDown() const { return pointer_.down; }

private:
    friend void RegisterUITypes(TypeRegistry& registry);
    friend class UISystem;

    bool interactable_ = true;
    struct PointerState {
        bool down = false;
        bool inside = false;
        bool selected = false;
    };
    FreshOnCopy<PointerState> pointer_;
    struct LookState {
        bool stale = false;    ///< in the widget layer's list of looks to show again
        bool counted = false;  ///< the widget layer has room for it in that list
    };
    FreshOnCopy<LookState> look_;
};

}  // namespace sf::ui
