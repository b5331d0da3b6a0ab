#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/CanvasGroup.h"

namespace Brindle::UI {

/// Fades one canvas group's alpha at a constant speed (alpha per second) towards a target and
/// reports the end, and sets the group's alpha and input flags at once.
///
/// Every fade starts from the alpha at the moment of the call, waits its startup time (always
/// at least until the next frame), calls onStart, moves the alpha by speed × frame time each
/// frame until it reaches the target, sets exactly the target, then calls onFinish and raises
/// onIncreaseFinish (speed above 0) or onDecreaseFinish (below 0). A fade asked for while the
/// group's node is inactive in the hierarchy does nothing at all: no routine, no callback, no
/// event. Nothing stops an earlier fade when a new one starts.
class CanvasGroupController : public sf::Component {
public:
    SF_COMPONENT(CanvasGroupController)

    using Callback = std::function<void()>;

    /// The group driven; the one on this node when scene data leaves it empty.
    sf::Ref<sf::ui::CanvasGroup> canvasGroup;
    sf::Event<> onIncreaseFinish;
    sf::Event<> onDecreaseFinish;

    void Awake() override;

    /// To 1 at `speed`; returns the routine's handle (also kept), or the kept one when the
    /// group is inactive.
    sf::RoutineHandle IncreaseAlphaToMax(float speed);
    void IncreaseAlphaToMax(float speed, float waitStartup);
    void IncreaseAlphaToMax(float speed, Callback onStart, Callback onFinish);
    void IncreaseAlphaToMax(float speed, float waitStartup, Callback onStart, Callback onFinish);
    /// To `target` (clamped to 0..1) at `speed` as given (a negative speed fades downwards).
    void IncreaseAlphaToTarget(float target, float speed);
    void IncreaseAlphaToTarget(float target, float speed, float waitStartup);
    void IncreaseAlphaToTarget(float target, float speed, Callback onStart, Callback onFinish);
    void IncreaseAlphaToTarget(float target, float speed, float waitStartup, Callback onStart,
                               Callback onFinish);
    /// To 0 at -|speed|; returns the routine's handle (also kept), or the kept one when the
    /// group is inactive.
    sf::RoutineHandle DecreaseAlphaToMin(float speed);
    void DecreaseAlphaToMin(float speed, float waitStartup);
    void DecreaseAlphaToMin(float speed, Callback onStart, Callback onFinish);
    void DecreaseAlphaToMin(float speed, float waitStartup, Callback onStart, Callback onFinish);
    /// To `target` (clamped to 0..1) at -|speed|.
    void DecreaseAlphaToTarget(float target, float speed);

    void SetAlpha(float alpha);
    /// Keeps the alpha.
    void SetSetting(bool interactable, bool blockRaycasts);
    void SetSetting(float alpha, bool interactable, bool blockRaycasts);

private:
    /// Starts the alpha routine unless the group's node is inactive; an empty handle then.
    sf::RoutineHandle Fade(float target, float speed, float waitStartup, Callback onStart,
                           Callback onFinish);
    sf::Routine AlphaRoutine(float current, float target, float speed, float waitStartup,
                             Callback onStart, Callback onFinish);
    bool GroupActive() const;

    struct Running {
        sf::RoutineHandle handle;
    };
    sf::FreshOnCopy<Running> running_;
};

}  // namespace Brindle::UI
