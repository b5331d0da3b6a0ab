#pragma once
#include <bitset>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"
#include "platform/input/Pointer.h"

namespace sf {

class Engine;

/// The kind of device a player last pressed something on.
enum class InputDevice {
    Pointer,  ///< a touch or the mouse (also before anything was pressed)
    Keyboard,
    Gamepad,
};

/// The input system: at the start of each frame it drains its sources (the window system, a
/// script) and events injected by code, and holds the frame's keys, named buttons and axes,
/// pointers, wheel and gamepads until the next poll. Add it with `engine.AddSystem<Input>()`.
/// Quit events ask the engine to quit; pause events reach components' OnApplicationPause.
class Input final : public EngineSystem {
public:
    static constexpr int kMousePointerId = sf::kMousePointerId;

    explicit Input(InputBindings bindings = DefaultInputBindings());
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Frame step 1: polls against the engine whose frame is running.
    void PollInput() override;
    /// One poll at the given unscaled time; `engine` (may be null) receives quit and pause.
    void Poll(Engine* engine, double unscaledTime);

    // Sources.
    template <class T, class... A>
    T& AddSource(A&&... args) {
        auto source = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *source;
        sources_.push_back(std::move(source));
        return ref;
    }
    /// Removes (and destroys) a source added before; false when it is not one of ours.
    bool RemoveSource(const InputSource& source);
    /// Queues an event for the next poll, ahead of the sources' events of that poll.
    void Inject(InputEvent event);
    /// A program's axis value, clamped to -1..1, from the next poll on and until set again. It
    /// counts like any other input of the axis (bots steer through the same path as players).
    void SetVirtualAxis(std::string_view name, float value);
    /// A program's button press or release, from the next poll on.
    void SetVirtualButton(std::string_view name, bool down);

    /// Sets this frame's value of the axis, raw and eased, over whatever the poll read, until
    /// the next poll (a replay feeds recorded values back this way, from onPolled).
    void OverrideAxis(std::string_view name, float raw);
    /// Sets this frame's state of the button over whatever the poll read, until the next poll.
    void OverrideButton(std::string_view name, bool held, bool down, bool up);
    /// Whether pointer events of the sources and of Inject are applied (the default). A replay
    /// turns them off and applies the recorded ones with ApplyPointerEvent instead.
    void SetDevicePointers(bool applied) { devicePointers_ = applied; }
    bool devicePointers() const { return devicePointers_; }
    /// Applies a pointer event at once, as a poll does, onPointer included (from onPolled).
    void ApplyPointerEvent(const PointerEvent& event) { ApplyPointer(event); }

    // Axes and buttons by name. Unknown names read 0 / false (and log a warning once).
    /// -1..1 without smoothing: keys give -1, 0 or 1, the stick its dead-zoned value.
    float GetAxisRaw(std::string_view name) const;
    /// The raw value eased by the binding's sensitivity and gravity (unscaled time).
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    /// True only in the frame the button went down (a tap inside one frame counts too).
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // Keys.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    // Pointers: the ones held plus the ones released this frame, in order of arrival.
    int GetPointerCount() const { return static_cast<int>(pointers_.size()); }
    /// The pointer at `index` (0 .. GetPointerCount() - 1); an idle pointer past the end.
    const Pointer& GetPointer(int index) const;
    const Pointer* FindPointer(int id) const;
    const std::vector<Pointer>& pointers() const { return pointers_; }
    /// The mouse position, also while no button is held.
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// Scrolling during this frame.
    glm::vec2 mouseWheel() const { return wheel_; }

    // Gamepads.
    int GetGamepadCount() const { return static_cast<int>(pads_.size()); }
    /// The largest deflection among the connected pads, after the stick dead zone.
    float GetGamepadAxis(GamepadAxis axis) const;
    bool GetGamepadButton(GamepadButton button) const;

    // Screen, in pointer units. The window layer sets it; resize events update it.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    /// Whether the application is in the background (last pause event).
    bool paused() const { return paused_; }
    /// The device of the last press of a key, a pad's button or stick, or a pointer (events
    /// of programs, such as a bot's virtual axes, do not count): the controls a screen should
    /// explain.
    InputDevice lastDevice() const { return lastDevice_; }

    const InputBindings& bindings() const { return bindings_; }
    /// Replaces the axis and button tables; held keys stay held.
    void SetBindings(InputBindings bindings);

    /// Each pointer event as it is applied during the poll (the widgets' dispatcher listens),
    /// unless the pointers are captured.
    Event<const PointerEvent&> onPointer;
    /// At the end of each poll, once the frame's keys, buttons and axes are set (recorders
    /// read them here, replays override them).
    Event<> onPolled;

    // Pointer capture: a view that covers the whole screen (a service's advertisement or
    // leaderboard) takes every pointer while it shows, so nothing beneath it reacts. The
    // pointers are still followed here for the view to read, but onPointer stays silent: the
    // pointers its listeners were following when the capture began are cancelled for them (an
    // up without a click), and a pointer pressed during the capture stays away from them until
    // it is lifted, also when the capture ends first. Captures nest.
    void CapturePointers();
    /// Ends one CapturePointers.
    void ReleasePointers();
    bool pointersCaptured() const { return captures_ > 0; }
    /// After a resize event changed the screen size.
    Event<int, int> onScreenResized;

private:
    struct AxisState {
        AxisBinding binding;
        float virtualValue = 0;
        float raw = 0;
        float smoothed = 0;
    };
    struct ButtonState {
        ButtonBinding binding;
        bool virtualHeld = false;
        bool virtualPressed = false;  // a virtual press arrived this frame
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct PadState {
        int id = 0;
        float axes[kGamepadAxisCount] = {};
        std::bitset<kGamepadButtonCount> held;
    };
    using KeySet = std::bitset<kKeyCount>;
    using PadButtonSet = std::bitset<kGamepadButtonCount>;

    void BeginFrame();
    void Apply(const InputEvent& event, Engine* engine);
    void ApplyKey(Key key, bool down);
    void ApplyPointer(const PointerEvent& e);
    void ApplyPadButton(int pad, GamepadButton button, bool down);
    void ReleaseAll();
    void FinishPoll(double dt);
    PadState& Pad(int id);
    AxisState* FindAxis(std::string_view name);
    const AxisState* FindAxis(std::string_view name) const;
    ButtonState* FindButton(std::string_view name);
    const ButtonState* FindButton(std::string_view name) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    glm::vec2 PadStick(const PadState& pad, GamepadAxis x) const;

    InputBindings bindings_;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> events_;  // reused each poll

    KeySet keysHeld_, keysDown_, keysUp_;
    PadButtonSet padDown_;  // any pad's button went down this frame
    std::vector<AxisState> axes_;
    std::vector<ButtonState> buttons_;
    std::vector<PadState> pads_;
    std::vector<Pointer> pointers_;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 wheel_{0.0f};
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool paused_ = false;
    InputDevice lastDevice_ = InputDevice::Pointer;
    bool devicePointers_ = true;
    int captures_ = 0;
    /// Pointers the listeners do not hear of until they are lifted.
    std::vector<int> hiddenPointers_;
    bool polled_ = false;
    double lastPollTime_ = 0;
    mutable std::vector<std::string> warned_;
};

}  // namespace sf
