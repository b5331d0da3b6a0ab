#include "platform/services/OverlayHost.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace sf {

OverlayHost::OverlayHost(Engine& engine) : engine_(engine) {}

OverlayHost::~OverlayHost() {
    Listen(false);
}

void OverlayHost::Push(std::unique_ptr<Overlay> overlay) {
    overlays_.push_back(std::move(overlay));
    Listen(true);
    Capture(true);
}

void OverlayHost::Capture(bool on) {
    // From the moment a view is asked for until the last one has closed, nothing beneath it
    // hears a pointer: not the press of the button that opened it, nor taps on the view.
    if (on == capturing_)
        return;
    if (Input* input = engine_.GetSystem<Input>()) {
        capturing_ = on;
        if (on)
            input->CapturePointers();
        else
            input->ReleasePointers();
    }
}

void OverlayHost::Listen(bool on) {
    if (on && !renderer_ && !engine_.headless()) {
        // Added now, the listener runs after the ones already there: the overlay is on top.
        if ((renderer_ = engine_.GetSystem<Renderer>()))
            drawListener_ = renderer_->onDrawOverlay.AddListener([this](Canvas2D& c) { Draw(c); });
    } else if (!on && renderer_) {
        renderer_->onDrawOverlay.RemoveListener(drawListener_);
        renderer_ = nullptr;
    }
}

glm::vec2 OverlayHost::ScreenSize() const {
    if (const Input* input = engine_.GetSystem<Input>())
        if (input->screenWidth() > 0 && input->screenHeight() > 0)
            return {input->screenWidth(), input->screenHeight()};
    return {540.0f, 960.0f};
}

void OverlayHost::Advance() {
    if (overlays_.empty())
        return;
    // Only the top overlay takes taps; the ones below wait their turn.
    if (const Input* input = engine_.GetSystem<Input>()) {
        const glm::vec2 screen = ScreenSize();
        for (const Pointer& p : input->pointers())
            if (p.up && !p.cancelled && !overlays_.back()->finished())
                overlays_.back()->Tap(p.pressPosition, p.position, screen);
    }
    const float dt = engine_.unscaledDeltaTime();
    for (size_t i = 0; i < overlays_.size(); ++i)
        if (!overlays_[i]->finished())
            overlays_[i]->Update(dt, engine_.headless());
    // Closing callbacks may open new overlays: take the finished ones out first.
    std::vector<std::unique_ptr<Overlay>> done;
    for (auto it = overlays_.begin(); it != overlays_.end();) {
        if ((*it)->finished()) {
            done.push_back(std::move(*it));
            it = overlays_.erase(it);
        } else {
            ++it;
        }
    }
    if (overlays_.empty()) {
        Listen(false);
        Capture(false);
    }
    for (auto& overlay : done)
        overlay->Closed();
}

void OverlayHost::Draw(Canvas2D& canvas) const {
    for (const auto& overlay : overlays_)
        overlay->Draw(canvas);
}

}  // namespace sf
