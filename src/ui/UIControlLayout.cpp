/*
 * Keeps the layout the content gave the controls and rebuilds the player's layout from it on each
 * Apply. Record takes the authored values once, Awake applies the current options and then listens
 * for changes, and OnDestroy stops listening. Since Apply starts from the recorded values,
 * repeated changes do not add up.
 */
#include "ui/UIControlLayout.h"

#include "app/GameManager.h"
#include "app/PlayerOptions.h"
#include "platform/core/Node.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

UIControlLayout::~UIControlLayout() {
    OnDestroy();
}

void UIControlLayout::Record() {
    // A second recording would take mirrored or scaled values for the authored ones.
    if (state_.recorded)
        return;
    state_.recorded = true;
    const auto keep = [&](const std::vector<sf::Ref<sf::ui::RectTransform>>& rects) {
        // A rectangle may stand in more than one list, as a base that is both mirrored and scaled
        // does; Find keeps it to one entry.
        for (const auto& ref : rects)
            if (sf::ui::RectTransform* r = ref.get(); r && !Find(r))
                state_.authored.push_back({ref, r->anchorMin, r->anchorMax, r->pivot,
                                           r->anchoredPosition, r->node()->localScale()});
    };
    keep(mirrored);
    keep(joystickScaled);
    keep(buttonScaled);
    if (const sf::ui::Joystick* stick = joystick.get())
        state_.radius = stick->radius;
}

const UIControlLayout::Authored* UIControlLayout::Find(const sf::ui::RectTransform* rect) const {
    for (const Authored& a : state_.authored)
        if (a.rect.get() == rect)
            return &a;
    return nullptr;
}

void UIControlLayout::Awake() {
    Record();
    GameManager* manager = GameManager::Instance();
    if (!manager)
        return;
    Apply(manager->GetOptions());
    state_.manager = manager;
    const sf::Ref<UIControlLayout> self(this);
    state_.listener = manager->onChangedOptions.AddListener([self](const PlayerOptions& o) {
        if (UIControlLayout* layout = self.get())
            layout->Apply(o);
    });
}

void UIControlLayout::OnDestroy() {
    if (GameManager* manager = state_.manager.get())
        manager->onChangedOptions.RemoveListener(state_.listener);
    // Cleared so that the destructor's later call finds no listener to remove.
    state_.manager = nullptr;
    state_.listener = 0;
}

void UIControlLayout::Apply(const PlayerOptions& options) {
    Record();
    // Back to the authored layout first, then each option on top of it.
    for (const Authored& a : state_.authored)
        if (sf::ui::RectTransform* r = a.rect.get()) {
            r->anchorMin = a.anchorMin;
            r->anchorMax = a.anchorMax;
            r->pivot = a.pivot;
            r->anchoredPosition = a.anchoredPosition;
            r->node()->SetLocalScale(a.scale);
        }
    if (options.leftHanded)
        for (const auto& ref : mirrored)
            if (sf::ui::RectTransform* r = ref.get()) {
                // Both anchors are copied first because each new value comes from the other old
                // one. Anchors 0 to 0.25 become 0.75 to 1, a pivot of 0.25 becomes 0.75 and a
                // position of 120 becomes -120.
                const glm::vec2 min = r->anchorMin, max = r->anchorMax;
                r->anchorMin.x = 1.0f - max.x;
                r->anchorMax.x = 1.0f - min.x;
                r->pivot.x = 1.0f - r->pivot.x;
                r->anchoredPosition.x = -r->anchoredPosition.x;
            }
    const auto scale = [](const std::vector<sf::Ref<sf::ui::RectTransform>>& rects, float by,
                          const UIControlLayout& layout) {
        for (const auto& ref : rects)
            if (sf::ui::RectTransform* r = ref.get())
                if (const Authored* a = layout.Find(r))
                    r->node()->SetLocalScale({a->scale.x * by, a->scale.y * by, a->scale.z});
    };
    scale(joystickScaled, options.joystickSize, *this);
    scale(buttonScaled, options.buttonSize, *this);
    if (sf::ui::Joystick* stick = joystick.get()) {
        // The knob's travel grows with its base, again from the recorded radius.
        stick->radius = state_.radius * options.joystickSize;
        stick->floating = !options.joystickFixed;
        stick->KeepRestPosition();
    }
}
