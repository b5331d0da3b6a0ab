/*
 * Runs the alpha fades of one canvas group as routines. The fade overloads differ in what they let
 * the caller set and all go through Fade, which refuses an inactive group and otherwise starts
 * AlphaRoutine. The sign of the speed chooses the direction, the test that ends the loop and the
 * event raised at the end. Fades that overlap write the same alpha each frame, so the last one to
 * run in a frame decides what is seen.
 */
#include "ui/framework/CanvasGroupController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"

namespace Brindle::UI {

void CanvasGroupController::Awake() {
    if (!canvasGroup)
        canvasGroup = node()->GetComponent<sf::ui::CanvasGroup>();
}

bool CanvasGroupController::GroupActive() const {
    return canvasGroup && canvasGroup->node()->activeInHierarchy();
}

sf::RoutineHandle CanvasGroupController::Fade(float target, float speed, float waitStartup,
                                              Callback onStart, Callback onFinish) {
    if (!GroupActive())
        return {};
    // The starting alpha is read here and not after the wait: if it is 1 now and something sets
    // 0.5 during waitStartup, the first step still counts from 1.
    return StartRoutine(AlphaRoutine(canvasGroup->alpha, target, speed, waitStartup,
                                     std::move(onStart), std::move(onFinish)));
}

sf::Routine CanvasGroupController::AlphaRoutine(float current, float target, float speed,
                                                float waitStartup, Callback onStart,
                                                Callback onFinish) {
    co_await sf::WaitForSeconds(waitStartup);
    if (onStart)
        onStart();
    target = std::clamp(target, 0.0f, 1.0f);
    // From 0 to 1 at speed 2 with frames of 0.3 s, the alpha goes 0.6, then 1.2, and is set to 1
    // below before it is drawn. An alpha already past the target skips the loop and jumps to it.
    while (speed > 0 ? current < target : current > target) {
        co_await sf::NextFrame{};
        current += speed * engine().deltaTime();
        // The group is tested after every wait because it may go during the fade; the routine
        // still runs to its end and reports it.
        if (canvasGroup)
            canvasGroup->alpha = current;
    }
    // Exactly the target, in the frame of the last step: an overshoot is never drawn.
    if (canvasGroup)
        canvasGroup->alpha = target;
    if (onFinish)
        onFinish();
    if (speed > 0)
        onIncreaseFinish.Invoke();
    else if (speed < 0)
        onDecreaseFinish.Invoke();
}

sf::RoutineHandle CanvasGroupController::IncreaseAlphaToMax(float speed) {
    // Fade makes the same test, but without this one its empty handle would replace the kept one.
    if (GroupActive())
        running_.handle = Fade(1.0f, speed, 0.0f, nullptr, nullptr);
    return running_.handle;
}
// The overloads that return nothing leave running_ alone, so the kept handle may belong to an
// older fade.
void CanvasGroupController::IncreaseAlphaToMax(float speed, float waitStartup) {
    Fade(1.0f, speed, waitStartup, nullptr, nullptr);
}
void CanvasGroupController::IncreaseAlphaToMax(float speed, Callback onStart, Callback onFinish) {
    Fade(1.0f, speed, 0.0f, std::move(onStart), std::move(onFinish));
}
void CanvasGroupController::IncreaseAlphaToMax(float speed, float waitStartup, Callback onStart,
                                               Callback onFinish) {
    Fade(1.0f, speed, waitStartup, std::move(onStart), std::move(onFinish));
}

void CanvasGroupController::IncreaseAlphaToTarget(float target, float speed) {
    Fade(target, speed, 0.0f, nullptr, nullptr);
}
void CanvasGroupController::IncreaseAlphaToTarget(float target, float speed, float waitStartup) {
    Fade(target, speed, waitStartup, nullptr, nullptr);
}
void CanvasGroupController::IncreaseAlphaToTarget(float target, float speed, Callback onStart,
                                                  Callback onFinish) {
    Fade(target, speed, 0.0f, std::move(onStart), std::move(onFinish));
}
void CanvasGroupController::IncreaseAlphaToTarget(float target, float speed, float waitStartup,
                                                  Callback onStart, Callback onFinish) {
    Fade(target, speed, waitStartup, std::move(onStart), std::move(onFinish));
}

// Speeds of 2 and -2 both fade down by 2 per second. The kept handle is shared with
// IncreaseAlphaToMax and is that of the later call.
sf::RoutineHandle CanvasGroupController::DecreaseAlphaToMin(float speed) {
    if (GroupActive())
        running_.handle = Fade(0.0f, -std::abs(speed), 0.0f, nullptr, nullptr);
    return running_.handle;
}
void CanvasGroupController::DecreaseAlphaToMin(float speed, float waitStartup) {
    Fade(0.0f, -std::abs(speed), waitStartup, nullptr, nullptr);
}
void CanvasGroupController::DecreaseAlphaToMin(float speed, Callback onStart, Callback onFinish) {
    Fade(0.0f, -std::abs(speed), 0.0f, std::move(onStart), std::move(onFinish));
}
void CanvasGroupController::DecreaseAlphaToMin(float speed, float waitStartup, Callback onStart,
                                               Callback onFinish) {
    Fade(0.0f, -std::abs(speed), waitStartup, std::move(onStart), std::move(onFinish));
}

// The speed is always made negative, so a target above the present alpha is not faded to but set
// in one go.
void CanvasGroupController::DecreaseAlphaToTarget(float target, float speed) {
    Fade(target, -std::abs(speed), 0.0f, nullptr, nullptr);
}

// The value is not clamped, and a fade in progress writes over it at its next step.
void CanvasGroupController::SetAlpha(float alpha) {
    if (canvasGroup)
        canvasGroup->alpha = alpha;
}

void CanvasGroupController::SetSetting(bool interactable, bool blockRaycasts) {
    if (canvasGroup) {
        canvasGroup->SetInteractable(interactable);
        canvasGroup->blocksRaycasts = blockRaycasts;
    }
}

void CanvasGroupController::SetSetting(float alpha, bool interactable, bool blockRaycasts) {
    SetAlpha(alpha);
    SetSetting(interactable, blockRaycasts);
}

}  // namespace Brindle::UI
