/*
 * Drains SDL's event queue on each Poll and appends the matching input events to the caller's
 * vector, in queue order. Impl::Convert sorts the events by type; the free functions translate
 * keys, buttons and axes and return nullopt for whatever has no counterpart, which is then
 * dropped. Impl also remembers the open controllers and which pointer id each touching finger
 * holds, so later events of one finger carry the same id. Controllers found by the constructor
 * wait in a pending list, which the next Poll delivers before anything from the queue.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace sf {
namespace {

// The three range tests need both SDL's scancodes and Key's enumerators to run in the same
// unbroken order. SDL_SCANCODE_C, for example, is A + 2 and becomes Key::A + 2; inserting a value
// inside one of Key's runs would shift the keys after it.
std::optional<Key> KeyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL numbers 0 after 9, not before 1, so it cannot be part of the digit range above.
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        // Android's back button arrives as this scancode.
        case SDL_SCANCODE_AC_BACK:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

// Face buttons are named by position instead of label, following the Xbox layout: A is the bottom
// one, so it becomes South.
std::optional<GamepadButton> ButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            return std::nullopt;
    }
}

std::optional<GamepadAxisEvent> AxisFromSdl(const SDL_ControllerAxisEvent& e) {
    // The raw value runs from -32768 to 32767, so the lowest one divides to slightly below -1; the
    // clamp brings it back to exactly -1.
    const float v = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
    // This is the joystick instance id, the same number the connection events carry, so a stick
    // movement can be matched to its pad.
    const int pad = static_cast<int>(e.which);
    switch (e.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxisEvent{pad, GamepadAxis::LeftX, v};
        // SDL's stick y grows downwards; ours grows upwards.
        case SDL_CONTROLLER_AXIS_LEFTY:
            // A stick pushed fully up reads -32768, which is v = -1 and goes out as +1.
            return GamepadAxisEvent{pad, GamepadAxis::LeftY, -v};
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxisEvent{pad, GamepadAxis::RightX, v};
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxisEvent{pad, GamepadAxis::RightY, -v};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // SDL triggers rest at 0 and reach 32767 when fully pressed, so the result is kept
            // within 0..1.
            return GamepadAxisEvent{pad, GamepadAxis::LeftTrigger, std::max(0.0f, v)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxisEvent{pad, GamepadAxis::RightTrigger, std::max(0.0f, v)};
        default:
            return std::nullopt;
    }
}

}  // namespace

// Holds everything that needs SDL's types, which keeps them out of the header.
struct SdlInputSource::Impl {
    // Set once by the constructor; Poll does nothing without it, and the destructor gives back
    // only the subsystems whose flag is set.
    bool events = false;
    bool controllers = false;
    // Each entry stands for exactly one successful SDL_GameControllerOpen, undone by ClosePad or
    // by the destructor.
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> pads;
    std::vector<std::pair<SDL_FingerID, int>> fingers;  // SDL finger -> our pointer id
    std::vector<InputEvent> pending;                    // connections found at start

    // Finds the pointer id of a touching finger. An unknown finger gets a new id when create is
    // true and -1 otherwise.
    int FingerPointer(SDL_FingerID finger, bool create) {
        for (const auto& [f, id] : fingers)
            if (f == finger)
                return id;
        if (!create)
            return -1;
        int id = kMousePointerId + 1;  // the lowest free touch id
        // Ids are reused: with 1 and 3 held and 2 already lifted, the next finger gets 2. This
        // keeps the numbers small however many touches come and go.
        while (std::any_of(fingers.begin(), fingers.end(),
                           [&](const auto& entry) { return entry.second == id; }))
            ++id;
        fingers.emplace_back(finger, id);
        return id;
    }
    // Frees the finger's id for the next touch; an unknown finger changes nothing.
    void ForgetFinger(SDL_FingerID finger) {
        std::erase_if(fingers, [&](const auto& entry) { return entry.first == finger; });
    }

    // Takes a position in SDL's current device list, which can shift as devices come and go. The
    // lasting instance id is read from the opened pad, which is why the check for a repeat comes
    // after the open.
    void OpenPad(int deviceIndex, std::vector<InputEvent>& out) {
        if (!controllers || !SDL_IsGameController(deviceIndex))
            return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warning(std::string("[Input] cannot open game controller: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        for (const auto& entry : pads)
            if (entry.first == id) {  // already open: SDL counts opens, so balance this one
                SDL_GameControllerClose(pad);
                return;
            }
        pads.emplace_back(id, pad);
        // Reached only for a newly opened pad, so a device met both at start and in the queue is
        // announced once.
        out.push_back(GamepadConnectionEvent{static_cast<int>(id), true});
    }
    // Takes an instance id, not a device index. The disconnection is reported whether or not an
    // open pad had that id.
    void ClosePad(SDL_JoystickID id, std::vector<InputEvent>& out) {
        for (auto it = pads.begin(); it != pads.end(); ++it)
            if (it->first == id) {
                SDL_GameControllerClose(it->second);
                pads.erase(it);
                // The erase has invalidated the iterator, so the loop must end here.
                break;
            }
        out.push_back(GamepadConnectionEvent{static_cast<int>(id), false});
    }

    // Turns one SDL event into at most one input event. The context is used only for fingers,
    // whose positions must be scaled to the screen size.
    void Convert(const SDL_Event& e, const InputPollContext& ctx, std::vector<InputEvent>& out) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.push_back(QuitEvent{});
                break;
            // Going to the background and losing focus both give PauseEvent{true}, so a receiver
            // can see two in a row and should not count them.
            case SDL_APP_WILLENTERBACKGROUND:
                out.push_back(PauseEvent{true});
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.push_back(PauseEvent{false});
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL sends this for every size change, whether made by the user or by the
                    // program. Its RESIZED event comes in addition to this one for outside
                    // changes, so handling both would report such a resize twice.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.push_back(ResizeEvent{e.window.data1, e.window.data2});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.push_back(PauseEvent{true});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.push_back(PauseEvent{false});
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key produces further key-down events; they are passed on with the repeat
                // flag set, and the receiver decides whether they matter.
                if (auto key = KeyFromScancode(e.key.keysym.scancode))
                    out.push_back(KeyEvent{*key, e.type == SDL_KEYDOWN, e.key.repeat != 0});
                break;
            // Touches also arrive as SDL's emulated mouse and the mouse as emulated touches;
            // each is taken from its own kind of event only.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                out.push_back(PointerEvent{
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                    kMousePointerId,
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
                break;
            // Movement is passed on whether or not a button is held, so a Move for the mouse
            // pointer need not follow a Down.
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID)
                    break;
                out.push_back(
                    PointerEvent{PointerPhase::Move,
                                 kMousePointerId,
                                 {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID)
                    break;
                // With a flipped ("natural") wheel SDL reports the opposite sign; a preciseY of
                // -1.5 then becomes 1.5. The precise fields keep the fractions that
                // smooth-scrolling devices send.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                out.push_back(WheelEvent{{e.wheel.preciseX * flip, e.wheel.preciseY * flip}});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                    break;
                // SDL reports fingers in 0..1 of the window.
                const glm::vec2 position(e.tfinger.x * static_cast<float>(ctx.screenWidth),
                                         e.tfinger.y * static_cast<float>(ctx.screenHeight));
                // Only a finger going down may claim an id. With a screen 1280 wide, a finger at x
                // = 0.25 lands at 320.
                const int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0)
                    break;  // a finger that went down before we listened
                const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                           : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                    : PointerPhase::Move;
                // The id was read before it is released, so the Up event still carries it, while a
                // Down later in the same Poll may already reuse it.
                if (phase == PointerPhase::Up)
                    ForgetFinger(e.tfinger.fingerId);
                out.push_back(PointerEvent{phase, id, position});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // SDL fills `which` differently in the two device events: a device index when
                // added, an instance id when removed.
                OpenPad(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(e.cdevice.which, out);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (auto axis = AxisFromSdl(e.caxis))
                    out.push_back(*axis);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto button = ButtonFromSdl(e.cbutton.button))
                    out.push_back(GamepadButtonEvent{static_cast<int>(e.cbutton.which), *button,
                                                     e.type == SDL_CONTROLLERBUTTONDOWN});
                break;
            default:
                break;
        }
    }
};

// Without the events subsystem the object stays usable but silent. Without controller support only
// the pads are missing; keyboard, mouse and touch still work.
SdlInputSource::SdlInputSource() : impl_(std::make_unique<Impl>()) {
    impl_->events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!impl_->events) {
        Log::Error(std::string("[Input] SDL events unavailable: ") + SDL_GetError());
        return;
    }
    impl_->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl_->controllers)
        Log::Warning(std::string("[Input] no game controller support: ") + SDL_GetError());
    // SDL announces plugged-in controllers only when its controller subsystem first starts,
    // which someone else may have done; open what is there now (repeats are ignored later).
    if (impl_->controllers)
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            impl_->OpenPad(i, impl_->pending);
}

// Pads are closed while their subsystem is still running, and the subsystems are given back in the
// reverse order of their start.
SdlInputSource::~SdlInputSource() {
    for (auto& [id, pad] : impl_->pads)
        SDL_GameControllerClose(pad);
    if (impl_->controllers)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->events)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool SdlInputSource::ok() const {
    return impl_->events;
}

int SdlInputSource::openGamepadCount() const {
    return static_cast<int>(impl_->pads.size());
}

void SdlInputSource::Poll(const InputPollContext& context, std::vector<InputEvent>& out) {
    if (!impl_->events)
        return;
    // Delivered before the queue, so a pad found at start is announced before its first button or
    // axis event.
    for (InputEvent& pending : impl_->pending)
        out.push_back(std::move(pending));
    impl_->pending.clear();
    SDL_Event e;
    // SDL_PollEvent also gathers new events from the system, so the loop runs until nothing is
    // left.
    while (SDL_PollEvent(&e))
        impl_->Convert(e, context, out);
}

}  // namespace sf
