#pragma once
#include <memory>

#include "platform/input/InputSource.h"

namespace sf {

/// Turns SDL's event queue into input events: keyboard (by physical key), the left mouse button
/// as pointer 0, fingers as pointers from 1, the wheel, game controllers (opened as they
/// connect), quit, window size, focus and the mobile background/foreground notices. It is the
/// one reader of SDL's queue; the window layer learns of resizes through the Input system.
class SdlInputSource final : public InputSource {
public:
    /// Starts SDL's event and game controller subsystems (reference-counted by SDL).
    SdlInputSource();
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    /// False when SDL's event subsystem could not start; the source then delivers nothing.
    bool ok() const;
    int openGamepadCount() const;

    void Poll(const InputPollContext& context, std::vector<InputEvent>& out) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sf
