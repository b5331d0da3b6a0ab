#pragma once
#include <functional>
#include <string>

#include "framework/AnimationEventController.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "ui/framework/UIBase.h"

/// The reward-box animation that celebrates a payment: the box drops in ("idle_to_spawn", with
/// the drop sound at its "idle_to_spawn22" event), hovers ("spawn_idle"), then opens ("open",
/// with the opening sound at its start). When "open" ends it calls the callback of the current
/// opening, in which the caller pays, and hides itself. Opening it again while it runs replaces
/// the callback and restarts the sequence: the earlier callback is never called.
///
/// The content leaves its node inactive until the first opening; the callbacks are registered
/// with the box's animation event controller when the node first becomes active.
class UIBoxOpener : public Brindle::UI::UIBaseOf<std::function<void()>> {
public:
    SF_COMPONENT(UIBoxOpener)

    /// The box's animation event controller (scene data).
    sf::Ref<Brindle::AnimationEventController> boxAEC;

    UIBoxOpener() = default;

    void Awake() override;
    using UIBaseOf::Open;
    void Open(std::function<void()> opened) override;
    void Close() override;

    /// Whether an opening waits for the box to open.
    bool HasPendingCallback() const { return static_cast<bool>(opening.onOpened); }
    /// What the box's animation lacks for the sequence to run to its end (the states, the
    /// start and last events of its clips, the drop event), or empty.
    std::string MissingClipEvents() const;

private:
    void Opened();

    struct Opening {
        std::function<void()> onOpened;
    };
    sf::FreshOnCopy<Opening> opening;
};
