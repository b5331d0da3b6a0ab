#pragma once
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/EventHandlers.h"

namespace sf::ui {
class RectTransform;
}

namespace Brindle::UI {

/// A horizontally swiped pager: the content follows a horizontal drag, and on release turns
/// a page when the drag was at least `threshold` screen widths, then settles on the page with
/// an ease over `duration` seconds and raises onFlip. It works in screen pixels: pages are
/// one screen width apart. Give the node a graphic to catch the drag (a transparent image).
/// A settling runs to its end even when a new drag starts meanwhile.
class UISwiper : public sf::Component, public sf::ui::IDragHandler, public sf::ui::IEndDragHandler {
public:
    SF_COMPONENT(UISwiper)

    /// Minimum horizontal drag, as a share of the screen width, that turns a page.
    float threshold = 0.2f;
    /// Seconds of the settling animation.
    float duration = 0.5f;
    int totalPages = 0;
    /// The page shown, from 0.
    int currentPage = 0;
    /// Raised when a settling animation ends (also one that returns to the same page).
    sf::Event<> onFlip;

    /// Shows a page at once: moves the content by -index screen widths from where it stands
    /// (the resting location is not changed).
    void SetPage(int index);

    void OnDrag(sf::ui::PointerEventData& data) override;
    void OnEndDrag(sf::ui::PointerEventData& data) override;

    void Awake() override;
    void Start() override;

private:
    sf::Routine Settle(glm::vec3 start, glm::vec3 end, float seconds);
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    float ScreenWidth() const;

    sf::Ref<sf::ui::RectTransform> transform;
    /// The resting position of the content, screen pixels (z unused).
    glm::vec3 location{0.0f};
};

}  // namespace Brindle::UI
