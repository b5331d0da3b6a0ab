#pragma once
#include <functional>
#include <string>

#include "platform/services/Overlay.h"

namespace sf {

/// The advertisement of the local advertising service: a full-screen spot with a countdown.
/// It finishes by itself at the end of its length; a close button shows after `closeAfter`
/// seconds, and closing before the end skips it.
class AdOverlay final : public Overlay {
public:
    enum class Outcome { Finished, Skipped };

    AdOverlay(std::string placement, float length, float closeAfter, bool testMode,
              std::function<void(Outcome)> onClosed);

    void Update(float dt, bool headless) override;
    void Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) override;
    void Draw(Canvas2D& canvas) const override;
    void Closed() override;

    bool closeShown() const { return elapsed_ >= closeAfter_; }
    float remaining() const { return length_ - elapsed_; }
    const std::string& placement() const { return placement_; }

private:
    std::string placement_;
    float length_;
    float closeAfter_;
    bool testMode_;
    float elapsed_ = 0.0f;
    Outcome outcome_ = Outcome::Finished;
    std::function<void(Outcome)> onClosed_;
};

}  // namespace sf
