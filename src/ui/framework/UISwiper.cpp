/*
 * Moves paged content under a drag and settles it with a routine on release. Awake finds the
 * transform before Start records the resting location from it. Drags are measured from that
 * location, and OnEndDrag moves it when a page turns.
 */
#include "ui/framework/UISwiper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Brindle::UI {

void UISwiper::Awake() {
    transform = node()->GetComponent<sf::ui::RectTransform>();
}

void UISwiper::Start() {
    location = Position();
}

glm::vec3 UISwiper::Position() const {
    if (!transform)
        return glm::vec3(0.0f);
    const glm::vec2 p = transform->position();
    return {p.x, p.y, 0.0f};
}

void UISwiper::SetPosition(const glm::vec3& position) {
    if (transform)
        transform->SetPosition({position.x, position.y});
}

float UISwiper::ScreenWidth() const {
    const float width = sf::ui::UISystem::Of(engine()).screenSize().x;
    // Without a known screen the canvas stands at its reference size.
    return width > 0 ? width : sf::ui::FrameOf(*node()->root()).rect.width;
}

void UISwiper::OnDrag(sf::ui::PointerEventData& data) {
    SetPosition({location.x - (data.pressPosition.x - data.position.x), location.y, location.z});
}

void UISwiper::OnEndDrag(sf::ui::PointerEventData& data) {
    const float width = ScreenWidth();
    // Positive means a drag to the left, towards the next page. On a width of 1000, pressing at
    // 800 and releasing at 500 gives 0.3, which passes a threshold of 0.2 and lowers target.x by
    // 1000. At the first or last page the target stays put.
    const float d = width > 0 ? (data.pressPosition.x - data.position.x) / width : 0.0f;
    const glm::vec3 from = Position();
    if (std::abs(d) < threshold) {
        StartRoutine(Settle(from, location, duration));
        return;
    }
    glm::vec3 target = location;
    if (d > 0 && currentPage < totalPages - 1) {
        ++currentPage;
        target.x -= width;
    } else if (d < 0 && currentPage > 0) {
        --currentPage;
        target.x += width;
    }
    StartRoutine(Settle(from, target, duration));
    // Updated without waiting for the settling, so a new drag already starts from the new page.
    location = target;
}

void UISwiper::SetPage(int index) {
    currentPage = index;
    glm::vec3 p = Position();
    p.x -= static_cast<float>(index) * ScreenWidth();
    SetPosition(p);
}

sf::Routine UISwiper::Settle(glm::vec3 start, glm::vec3 end, float seconds) {
    float t = 0.0f;
    do {
        // Without a positive duration, t jumps to 2 and the first pass lands on the end.
        t += seconds > 0 ? engine().deltaTime() / seconds : 2.0f;
        const float c = std::clamp(t, 0.0f, 1.0f);
        // Eases in and out: a quarter of the time covers about 0.16 of the way.
        const float s = c * c * (3.0f - 2.0f * c);
        SetPosition(start + (end - start) * s);
        co_await sf::NextFrame{};
    } while (t <= 1.0f);
    onFlip.Invoke();
}

}  // namespace Brindle::UI
