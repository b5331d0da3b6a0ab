/*
 * Passes buzz requests from an engine-wide system to the backend installed in it, and implements
 * such a backend over SDL. The system counts and clamps a request before handing it on. The SDL
 * backend opens its rumble devices at the first query or buzz and keeps them until it is
 * destroyed, while controllers are looked up anew for each buzz.
 */
#include "platform/input/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"

namespace sf {

Haptics& Haptics::Of(Engine& engine) {
    if (Haptics* haptics = engine.GetSystem<Haptics>())
        return *haptics;
    return engine.AddSystem<Haptics>();
}

void Haptics::Vibrate(float seconds, float strength) {
    // Written as a negation so that NaN is turned away too; such calls are not counted.
    if (!(seconds > 0.0f))
        return;
    ++requests_;
    // Without a backend the request still counts. A buzz of 5 seconds at strength 1.5 is passed on
    // as 2 at 1.
    if (backend_)
        backend_->Vibrate(std::min(seconds, 2.0f), std::clamp(strength, 0.0f, 1.0f));
}

namespace {

class SdlHaptics final : public HapticsBackend {
public:
    SdlHaptics() { initialised_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0; }
    ~SdlHaptics() override {
        for (SDL_Haptic* device : devices_)
            SDL_HapticClose(device);
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    bool available() override {
        Open();
        return !devices_.empty() || ControllerCount() > 0;
    }

    void Vibrate(float seconds, float strength) override {
        Open();
        const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
        for (SDL_Haptic* device : devices_)
            SDL_HapticRumblePlay(device, strength, ms);
        const auto level = static_cast<Uint16>(std::lround(strength * 0xFFFF));
        // The lookup gives null for a controller that is not open, and none is opened here.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i))
                if (SDL_GameController* pad =
                        SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
                    SDL_GameControllerRumble(pad, level, level, ms);
    }

private:
    /// The haptic devices that can rumble, opened once.
    void Open() {
        if (!initialised_ || opened_)
            return;
        // Set whatever the scan finds, so a machine without haptic devices is not scanned again
        // for each buzz.
        opened_ = true;
        for (int i = 0; i < SDL_NumHaptics(); ++i) {
            SDL_Haptic* device = SDL_HapticOpen(i);
            if (!device)
                continue;
            if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
                devices_.push_back(device);
            else
                SDL_HapticClose(device);
        }
    }

    static int ControllerCount() {
        int count = 0;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            count += SDL_IsGameController(i) ? 1 : 0;
        return count;
    }

    bool initialised_ = false;
    bool opened_ = false;
    std::vector<SDL_Haptic*> devices_;
};

}  // namespace

std::unique_ptr<HapticsBackend> MakeSdlHaptics() {
    return std::make_unique<SdlHaptics>();
}

}  // namespace sf
