#pragma once
#include <memory>

#include "platform/core/EngineSystem.h"

namespace sf {

class Engine;

/// A device that can buzz: a phone's vibration motor, a pad's rumble.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// Whether there is anything to buzz now.
    virtual bool available() = 0;
    /// One buzz of `seconds` at `strength` (0..1); nothing where there is no such device.
    virtual void Vibrate(float seconds, float strength) = 0;
};

/// SDL's haptic devices and the rumble of connected game controllers (the desktop's and the
/// phone's vibration through SDL).
std::unique_ptr<HapticsBackend> MakeSdlHaptics();

/// The engine's haptics: buzzes go to the backend installed (none in a headless run, where
/// they are only counted).
class Haptics final : public EngineSystem {
public:
    /// The engine's haptics, added on first use without a backend.
    static Haptics& Of(Engine& engine);

    void SetBackend(std::unique_ptr<HapticsBackend> backend) { backend_ = std::move(backend); }
    /// Whether the device can buzz.
    bool available() const { return backend_ && backend_->available(); }
    /// One buzz of `seconds` at `strength`, clamped to 0..1.
    void Vibrate(float seconds, float strength = 1.0f);
    /// Buzzes asked for so far (tests and tools).
    int requests() const { return requests_; }

private:
    std::unique_ptr<HapticsBackend> backend_;
    int requests_ = 0;
};

}  // namespace sf
