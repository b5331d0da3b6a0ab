#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Event.h"
#include "platform/services/Overlay.h"

namespace sf {

class Engine;
class Renderer;

/// Keeps the overlays the services show, newest on top: advances them each frame, hands them
/// the taps of the input system and, in a window, draws them on the renderer's canvas after
/// everything else. While any overlay is up it captures the input system's pointers, so the
/// widgets beneath never react to a touch meant for it. Without a window or input the overlays
/// still run and end.
///
/// It draws through the renderer's overlay event while an overlay is up, so it must be made
/// before the renderer is added to the engine (systems are destroyed in the order added).
class OverlayHost {
public:
    explicit OverlayHost(Engine& engine);
    ~OverlayHost();
    OverlayHost(const OverlayHost&) = delete;
    OverlayHost& operator=(const OverlayHost&) = delete;

    /// Shows the overlay from the next frame on.
    template <class T>
    T& Open(std::unique_ptr<T> overlay) {
        T& ref = *overlay;
        Push(std::move(overlay));
        return ref;
    }
    /// Frame start: taps, time, and the finished overlays closed.
    void Advance();

    size_t count() const { return overlays_.size(); }
    Overlay* top() const { return overlays_.empty() ? nullptr : overlays_.back().get(); }
    /// The screen in pointer units (the input system's, or a phone screen without one).
    glm::vec2 ScreenSize() const;
    /// Draws every overlay, oldest first.
    void Draw(Canvas2D& canvas) const;

private:
    void Push(std::unique_ptr<Overlay> overlay);
    void Listen(bool on);
    void Capture(bool on);

    Engine& engine_;
    std::vector<std::unique_ptr<Overlay>> overlays_;
    Renderer* renderer_ = nullptr;
    ListenerId drawListener_ = 0;
    bool capturing_ = false;
};

}  // namespace sf
