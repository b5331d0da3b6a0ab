/*
 * Turns the input events of a frame into state that can be asked for by name, key or pointer. A
 * poll clears the last frame's edges, applies injected events and then those of the sources, and
 * finally combines keys, pads and program-set values into buttons and axes. Edges last until the
 * next poll, so queries belong after the poll of their frame. Pointer events also go on to
 * listeners unless a capture hides them. A pause releases held keys, and held pointers too when
 * they come from the devices.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sf {
namespace {

// NaN and infinities read as 0 instead of a limit; std::clamp alone would let NaN through.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0;
}

// Lands exactly on the target once it is within one step, so it cannot overshoot: from 0.9 towards
// 1 by 0.3 gives 1, from 0.2 gives 0.5.
float MoveTowards(float current, float target, float maxStep) {
    if (std::abs(target - current) <= maxStep)
        return target;
    return current + (target > current ? maxStep : -maxStep);
}

bool IsStickAxis(GamepadAxis a) {
    return a == GamepadAxis::LeftX || a == GamepadAxis::LeftY || a == GamepadAxis::RightX ||
           a == GamepadAxis::RightY;
}

// Merges several lambdas into one visitor, so std::visit picks the handler by the type of the
// event.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;  // clang before 17 deduces no aggregates by itself

}  // namespace

Input::Input(InputBindings bindings) {
    // Room for the events of a busy frame, so injecting and polling do not allocate in play.
    queued_.reserve(64);
    events_.reserve(64);
    SetBindings(std::move(bindings));
}

Input::~Input() = default;

// ---- Polling ------------------------------------------------------------------------------------

void Input::PollInput() {
    // The engine makes itself current before it polls its systems.
    Engine* engine = Engine::Current();
    // Without a current engine the time stays 0, so events still apply but smoothed axes do not
    // advance with time.
    Poll(engine, engine ? engine->unscaledTime() : 0.0);
}

void Input::Poll(Engine* engine, double unscaledTime) {
    // The first poll has no earlier time to measure from and takes 0 instead of the whole clock; a
    // clock that steps back gives 0 as well.
    const double dt = polled_ ? std::max(0.0, unscaledTime - lastPollTime_) : 0.0;
    polled_ = true;
    lastPollTime_ = unscaledTime;

    BeginFrame();
    events_.clear();
    // Anything a listener injects while this poll runs lands in queued_ and waits for the next
    // one. Swapping keeps the room of both buffers.
    events_.swap(queued_);  // injected during the last frame: older than anything polled now
    const InputPollContext context{unscaledTime, screenWidth_, screenHeight_};
    for (auto& source : sources_)
        source->Poll(context, events_);
    // Listeners are called from inside this loop, so they must not poll again: that would clear
    // the list being walked.
    for (const InputEvent& e : events_)
        Apply(e, engine);
    events_.clear();
    // Needs every event applied, since it derives buttons and axes from the final held sets;
    // onPolled comes after it so its listeners read finished values.
    FinishPoll(dt);
    onPolled();
}

// Clears only what lasts one frame. Held keys, pad buttons and pointers stay as they are until an
// event changes them.
void Input::BeginFrame() {
    keysDown_.reset();
    keysUp_.reset();
    padDown_.reset();
    // A lifted pointer stays listed through the frame of its lift, so its up edge and last
    // position can still be read. One pressed again in that frame is held and stays.
    std::erase_if(pointers_, [](const Pointer& p) { return p.up && !p.held; });
    for (Pointer& p : pointers_) {
        p.down = p.up = p.cancelled = false;
        p.delta = glm::vec2(0.0f);
    }
    wheel_ = glm::vec2(0.0f);
    for (ButtonState& b : buttons_)
        b.virtualPressed = false;
}

void Input::Apply(const InputEvent& event, Engine* engine) {
    std::visit(Overloaded{
                   [&](const KeyEvent& e) {
                       // A key that is still down after ReleaseAll may go on repeating; dropping
                       // repeats keeps that from reading as a new press.
                       if (e.repeat)
                           return;
                       ApplyKey(e.key, e.down);
                       if (e.down)
                           lastDevice_ = InputDevice::Keyboard;
                   },
                   [&](const PointerEvent& e) {
                       if (!devicePointers_)
                           return;
                       ApplyPointer(e);
                       if (e.phase == PointerPhase::Down)
                           lastDevice_ = InputDevice::Pointer;
                   },
                   [&](const WheelEvent& e) {
                       if (std::isfinite(e.delta.x) && std::isfinite(e.delta.y))
                           wheel_ += e.delta;
                   },
                   [&](const GamepadAxisEvent& e) {
                       const auto a = static_cast<size_t>(e.axis);
                       if (a >= static_cast<size_t>(kGamepadAxisCount))
                           return;
                       // Pad makes a record for an id it has not met, so a pad works even if its
                       // events come before its connection event.
                       Pad(e.pad).axes[a] =
                           Clamp(e.value, IsStickAxis(e.axis) ? -1.0f : 0.0f, 1.0f);
                       // Asks for more than half deflection, so a slightly drifting stick does not
                       // take over as the last device.
                       if (std::abs(e.value) > 0.5f)
                           lastDevice_ = InputDevice::Gamepad;
                   },
                   [&](const GamepadButtonEvent& e) {
                       ApplyPadButton(e.pad, e.button, e.down);
                       if (e.down)
                           lastDevice_ = InputDevice::Gamepad;
                   },
                   [&](const GamepadConnectionEvent& e) {
                       if (e.connected)
                           Pad(e.pad);
                       else  // what it held is released by its absence
                           std::erase_if(pads_, [&](const PadState& p) { return p.id == e.pad; });
                   },
                   [&](const VirtualAxisEvent& e) {
                       AxisState* a = FindAxis(e.name);
                       // A name without a binding gets an entry of its own, driven by program-set
                       // values.
                       if (!a)
                           a = &axes_.emplace_back(AxisState{.binding = {.name = e.name}});
                       a->virtualValue = Clamp(e.value, -1.0f, 1.0f);
                   },
                   [&](const VirtualButtonEvent& e) {
                       ButtonState* b = FindButton(e.name);
                       if (!b)
                           b = &buttons_.emplace_back(ButtonState{.binding = {.name = e.name}});
                       // Latched apart from virtualHeld, so a down and an up in one poll still
                       // count as a press, while a repeated down adds none.
                       if (e.down && !b->virtualHeld)
                           b->virtualPressed = true;
                       b->virtualHeld = e.down;
                   },
                   [&](const QuitEvent&) {
                       if (engine)
                           engine->Quit();
                   },
                   [&](const ResizeEvent& e) {
                       if (e.width > 0 && e.height > 0 &&
                           (e.width != screenWidth_ || e.height != screenHeight_)) {
                           // Stored before the listeners run, so they already read the new size.
                           SetScreenSize(e.width, e.height);
                           onScreenResized(e.width, e.height);
                       }
                   },
                   [&](const PauseEvent& e) {
                       if (e.paused == paused_)
                           return;  // focus and background events overlap
                       paused_ = e.paused;
                       // Lifts and fingers that happen while in the background are never reported,
                       // so nothing may stay pressed across a pause.
                       if (paused_)
                           ReleaseAll();
                       // Comes after the release, so pointer listeners have had their cancels by
                       // the time the engine hears of the pause.
                       if (engine)
                           engine->SendApplicationPause(paused_);
                   },
               },
               event);
}

// Only a change of the held state makes an edge, so a second down is ignored. A tap within one
// poll leaves both edges set and the key not held.
void Input::ApplyKey(Key key, bool down) {
    const auto k = static_cast<size_t>(key);
    if (key == Key::None || k >= keysHeld_.size() || keysHeld_[k] == down)
        return;
    keysHeld_[k] = down;
    (down ? keysDown_ : keysUp_)[k] = true;
}

// Updates the pointer list first and decides only then whether listeners hear of the event. A
// captured pointer therefore still shows in GetPointer and FindPointer while onPointer stays
// silent.
void Input::ApplyPointer(const PointerEvent& e) {
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y))
        return;
    // Follows the mouse while it hovers too, although moves of pointers that are not held change
    // nothing in the list.
    if (e.id == kMousePointerId)
        mousePosition_ = e.position;
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [&](const Pointer& p) { return p.id == e.id; });
    switch (e.phase) {
        case PointerPhase::Down:
            if (it == pointers_.end()) {
                Pointer p;
                p.id = e.id;
                p.position = p.pressPosition = e.position;
                p.down = p.held = true;
                pointers_.push_back(p);
            } else if (it->held) {
                // A second press without a release in between: keep the press, follow it.
                it->delta += e.position - it->position;
                it->position = e.position;
            } else {
                // Lifted and pressed again within one frame: both edges stay visible.
                it->position = it->pressPosition = e.position;
                // The up flag of the earlier lift is left set, and delta keeps the movement of the
                // first press without the jump to the new position.
                it->down = it->held = true;
            }
            break;
        case PointerPhase::Move:
            if (it != pointers_.end() && it->held) {
                // Moves within a frame add up: x going from 10 to 14 and then to 11 gives 4 - 3 =
                // 1.
                it->delta += e.position - it->position;
                it->position = e.position;
            }
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            // Also catches the real lift of a press that ReleaseAll has already cancelled.
            if (it == pointers_.end() || !it->held)
                return;  // listeners see no stray lifts
            it->delta += e.position - it->position;
            it->position = e.position;
            it->held = false;
            it->up = true;
            it->cancelled = e.phase == PointerPhase::Cancel;
            break;
    }
    const auto hidden = std::find(hiddenPointers_.begin(), hiddenPointers_.end(), e.id);
    const bool lifted = e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel;
    // A hidden pointer stays hidden up to and including its lift, even when the capture ends
    // earlier; otherwise listeners would get moves and a lift for a press they do not follow.
    if (hidden != hiddenPointers_.end()) {
        if (lifted)
            hiddenPointers_.erase(hidden);
        return;
    }
    if (captures_ > 0) {
        // A press that begins under a capture is hidden from the start, so the listeners get no
        // part of it.
        if (e.phase == PointerPhase::Down)
            hiddenPointers_.push_back(e.id);
        return;  // the mouse hovering beneath the view
    }
    onPointer(e);
}

// Captures nest: only the first one cancels what is held, and new presses reach listeners again
// once ReleasePointers has been called as often.
void Input::CapturePointers() {
    if (captures_++ > 0)
        return;
    // The listeners let go of what they were following; the pointers stay held here.
    std::vector<std::pair<int, glm::vec2>> held;
    for (const Pointer& p : pointers_)
        if (p.held)
            held.emplace_back(p.id, p.position);
    for (const auto& [id, position] : held) {
        // Calls the listeners directly, because a cancel sent through ApplyPointer would end the
        // press in the list as well.
        hiddenPointers_.push_back(id);
        onPointer(PointerEvent{PointerPhase::Cancel, id, position});
    }
}

// A surplus call leaves the count at 0. Pointers already hidden stay so until they lift.
void Input::ReleasePointers() {
    if (captures_ > 0)
        --captures_;
}

void Input::ApplyPadButton(int pad, GamepadButton button, bool down) {
    const auto b = static_cast<size_t>(button);
    if (b >= static_cast<size_t>(kGamepadButtonCount))
        return;
    PadState& p = Pad(pad);
    // The edge set is shared by all pads. If a second pad presses a button the first one holds,
    // the bit is set, but FinishPoll raises no down edge because the bound button is already held.
    if (down && !p.held[b])
        padDown_[b] = true;
    p.held[b] = down;
}

// Goes through ApplyKey and ApplyPointer, so a forced release leaves the same up edges as a real
// one.
void Input::ReleaseAll() {
    for (int k = 0; k < kKeyCount; ++k)
        if (keysHeld_[static_cast<size_t>(k)])
            ApplyKey(static_cast<Key>(k), false);
    // Pointers that came from elsewhere than the devices are not theirs to lift.
    if (!devicePointers_)
        return;
    // Copy the ids first: the listeners may read the list while it changes.
    std::vector<std::pair<int, glm::vec2>> held;
    for (const Pointer& p : pointers_)
        if (p.held)
            held.emplace_back(p.id, p.position);
    // Cancels at the last known position, so no movement is added to delta.
    for (const auto& [id, position] : held)
        ApplyPointer({PointerPhase::Cancel, id, position});
}

// Compares the new held state with the one the previous poll left in each button, so it must run
// once per poll; a second run would wipe the edges of the first.
void Input::FinishPoll(double dt) {
    const auto keysHeld = [&](const std::vector<Key>& keys, const KeySet& set) {
        return std::any_of(keys.begin(), keys.end(),
                           [&](Key k) { return set[static_cast<size_t>(k)]; });
    };
    for (ButtonState& b : buttons_) {
        const auto& pads = b.binding.gamepadButtons;
        bool held = b.virtualHeld || keysHeld(b.binding.keys, keysHeld_);
        bool pressed = b.virtualPressed || keysHeld(b.binding.keys, keysDown_);
        for (GamepadButton gb : pads) {
            const auto i = static_cast<size_t>(gb);
            pressed = pressed || padDown_[i];
            for (const PadState& p : pads_)
                held = held || p.held[i];
        }
        // A press and release inside one frame still reads as down and up in this frame.
        b.down = !b.held && (held || pressed);
        // For a tap inside one poll held is false and pressed true, so down and up are both true
        // and the button ends not held. With two keys bound, pressing the second while the first
        // is held gives no edge, and up waits for both to be let go.
        b.up = (b.held || b.down) && !held;
        b.held = held;
    }

    for (AxisState& a : axes_) {
        const AxisBinding& bind = a.binding;
        // Opposite keys held together give 1 - 1 = 0, which leaves the axis to a pad or a
        // program-set value.
        float raw = static_cast<float>(keysHeld(bind.positiveKeys, keysHeld_)) -
                    static_cast<float>(keysHeld(bind.negativeKeys, keysHeld_));
        const auto consider = [&](float v) {
            // The strongest input wins and nothing is summed, so the result stays within -1 to 1.
            // A stick at -0.4 beats a program-set 0.3; on a tie the earlier one stays, so a key at
            // 1 holds against a stick at -1.
            if (std::abs(v) > std::abs(raw))
                raw = v;
        };
        if (bind.gamepadAxis)
            consider(GetGamepadAxis(*bind.gamepadAxis));
        consider(a.virtualValue);
        a.raw = raw;

        // With snap, a reversal starts from the middle: at 0.8 with raw now -1, the value drops to
        // 0 and moves on towards -1 in the same poll.
        if (bind.snap && raw != 0 && a.smoothed != 0 && (raw > 0) != (a.smoothed > 0))
            a.smoothed = 0;
        // Sensitivity is the speed while there is input, gravity the speed back to 0, both in
        // units per second: a rate of 3 over 0.1 seconds moves 0.3. A rate of 0 or less turns
        // smoothing off.
        const float rate = raw != 0 ? bind.sensitivity : bind.gravity;
        a.smoothed = rate > 0 ? MoveTowards(a.smoothed, raw, rate * static_cast<float>(dt)) : raw;
    }
}

// ---- Queries ------------------------------------------------------------------------------------

void Input::Inject(InputEvent event) {
    // Nothing changes until the next poll, which applies injected events in the order they were
    // added.
    queued_.push_back(std::move(event));
}

// The value stays in force from the next poll on until another one is set for the name; a control
// that lets go must send 0.
void Input::SetVirtualAxis(std::string_view name, float value) {
    Inject(VirtualAxisEvent{std::string(name), value});
}

void Input::SetVirtualButton(std::string_view name, bool down) {
    Inject(VirtualButtonEvent{std::string(name), down});
}

// Writes the results directly, past the queue and the smoothing. The next poll works raw out again
// from the real inputs, so an override has to be repeated after each poll to last; smoothing goes
// on from the value left here.
void Input::OverrideAxis(std::string_view name, float raw) {
    AxisState* a = FindAxis(name);
    if (!a)
        a = &axes_.emplace_back(AxisState{.binding = {.name = std::string(name)}});
    a->raw = a->smoothed = Clamp(raw, -1.0f, 1.0f);
}

// The next poll takes its edges from the held flag set here: with held overridden to true and
// nothing really pressed, it reports an up.
void Input::OverrideButton(std::string_view name, bool held, bool down, bool up) {
    ButtonState* b = FindButton(name);
    if (!b)
        b = &buttons_.emplace_back(ButtonState{.binding = {.name = std::string(name)}});
    b->held = held;
    b->down = down;
    b->up = up;
}

// Finds the source by address. A source must not remove itself from within its own Poll, as the
// list is being walked then.
bool Input::RemoveSource(const InputSource& source) {
    auto it = std::find_if(sources_.begin(), sources_.end(),
                           [&](const auto& s) { return s.get() == &source; });
    if (it == sources_.end())
        return false;
    sources_.erase(it);
    return true;
}

float Input::GetAxisRaw(std::string_view name) const {
    if (const AxisState* a = FindAxis(name))
        return a->raw;
    WarnUnknown("axis", name);
    return 0;
}

float Input::GetAxis(std::string_view name) const {
    if (const AxisState* a = FindAxis(name))
        return a->smoothed;
    WarnUnknown("axis", name);
    return 0;
}

bool Input::GetButton(std::string_view name) const {
    if (const ButtonState* b = FindButton(name))
        return b->held;
    WarnUnknown("button", name);
    return false;
}

bool Input::GetButtonDown(std::string_view name) const {
    if (const ButtonState* b = FindButton(name))
        return b->down;
    WarnUnknown("button", name);
    return false;
}

bool Input::GetButtonUp(std::string_view name) const {
    if (const ButtonState* b = FindButton(name))
        return b->up;
    WarnUnknown("button", name);
    return false;
}

bool Input::GetKey(Key key) const {
    const auto k = static_cast<size_t>(key);
    return k < keysHeld_.size() && keysHeld_[k];
}

bool Input::GetKeyDown(Key key) const {
    const auto k = static_cast<size_t>(key);
    return k < keysDown_.size() && keysDown_[k];
}

bool Input::GetKeyUp(Key key) const {
    const auto k = static_cast<size_t>(key);
    return k < keysUp_.size() && keysUp_[k];
}

// The index is a place in the list, not a pointer id, and places shift when lifted pointers are
// dropped. Out of range gives a shared placeholder with id -1. The reference should not be kept
// beyond the next poll, which may move or remove entries.
const Pointer& Input::GetPointer(int index) const {
    static const Pointer none{.id = -1};
    if (index < 0 || static_cast<size_t>(index) >= pointers_.size())
        return none;
    return pointers_[static_cast<size_t>(index)];
}

const Pointer* Input::FindPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Takes the X axis of a stick and reads Y from the slot after it, so it relies on each Y following
// its X in GamepadAxis. The dead zone applies to the length of the stick, not to each axis.
glm::vec2 Input::PadStick(const PadState& pad, GamepadAxis x) const {
    const auto i = static_cast<size_t>(x);
    const glm::vec2 stick(pad.axes[i], pad.axes[i + 1]);
    const float length = glm::length(stick);
    const float dz = bindings_.gamepadDeadZone;
    // The second test guards the division by length below when the dead zone is 0.
    if (length <= dz || length <= 0)
        return glm::vec2(0.0f);
    // Stretches what lies beyond the dead zone to the full range, so values start from 0 at its
    // edge: with a dead zone of 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5. A corner at (1, 1) is
    // held to length 1.
    const float scaled = std::min(1.0f, (length - dz) / (1.0f - dz));
    return stick * (scaled / length);
}

// With several pads the largest deflection wins and keeps its sign; without pads the result is 0.
float Input::GetGamepadAxis(GamepadAxis axis) const {
    float best = 0;
    for (const PadState& p : pads_) {
        float v;
        switch (axis) {
            case GamepadAxis::LeftX:
                v = PadStick(p, GamepadAxis::LeftX).x;
                break;
            case GamepadAxis::LeftY:
                v = PadStick(p, GamepadAxis::LeftX).y;
                break;
            case GamepadAxis::RightX:
                v = PadStick(p, GamepadAxis::RightX).x;
                break;
            case GamepadAxis::RightY:
                v = PadStick(p, GamepadAxis::RightX).y;
                break;
            default:
                // Triggers are read as stored, with no dead zone; the modulo keeps a stray value
                // inside the array.
                v = p.axes[static_cast<size_t>(axis) % kGamepadAxisCount];
                break;
        }
        if (std::abs(v) > std::abs(best))
            best = v;
    }
    return best;
}

bool Input::GetGamepadButton(GamepadButton button) const {
    const auto b = static_cast<size_t>(button);
    if (b >= static_cast<size_t>(kGamepadButtonCount))
        return false;
    return std::any_of(pads_.begin(), pads_.end(), [&](const PadState& p) { return p.held[b]; });
}

// Tells no listeners; onScreenResized fires only for a resize event that changes the size.
void Input::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(0, width);
    screenHeight_ = std::max(0, height);
}

void Input::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    // Held below 1 because PadStick divides by 1 minus the dead zone.
    bindings_.gamepadDeadZone = Clamp(bindings_.gamepadDeadZone, 0.0f, 0.99f);
    // Program-set values and held flags carry over by name, so a rebind raises no false edge;
    // names known only from program-set values stay too.
    std::vector<AxisState> axes;
    const auto hasAxis = [&](const std::string& name) {
        return std::any_of(axes.begin(), axes.end(),
                           [&](const AxisState& a) { return a.binding.name == name; });
    };
    for (const AxisBinding& b : bindings_.axes) {
        if (hasAxis(b.name))
            continue;  // the first binding of a name wins
        // Copies the old state with its smoothed value and then replaces only the binding. An axis
        // new to the list starts from defaults.
        AxisState& s = axes.emplace_back(FindAxis(b.name) ? *FindAxis(b.name) : AxisState{});
        s.binding = b;
    }
    for (AxisState& old : axes_)
        if (old.virtualValue != 0 && !hasAxis(old.binding.name)) {
            // Keeps the name alone, so the old keys and pad axis no longer drive it. Dropped axes
            // whose program-set value is 0 are not carried over and then count as unknown.
            old.binding = AxisBinding{.name = old.binding.name};
            axes.push_back(std::move(old));
        }

    std::vector<ButtonState> buttons;
    const auto hasButton = [&](const std::string& name) {
        return std::any_of(buttons.begin(), buttons.end(),
                           [&](const ButtonState& b) { return b.binding.name == name; });
    };
    for (const ButtonBinding& b : bindings_.buttons) {
        if (hasButton(b.name))
            continue;
        ButtonState& s =
            buttons.emplace_back(FindButton(b.name) ? *FindButton(b.name) : ButtonState{});
        s.binding = b;
    }
    for (ButtonState& old : buttons_)
        if (old.virtualHeld && !hasButton(old.binding.name)) {
            // Kept while a program holds it, so the release sent later still finds the button and
            // gives its up edge.
            old.binding = ButtonBinding{.name = old.binding.name};
            buttons.push_back(std::move(old));
        }
    // Swapped in last, since the lookups above still search the old lists.
    axes_ = std::move(axes);
    buttons_ = std::move(buttons);
}

// The reference holds only until a pad is added or removed, so it is used at once and not stored.
Input::PadState& Input::Pad(int id) {
    for (PadState& p : pads_)
        if (p.id == id)
            return p;
    PadState& p = pads_.emplace_back();
    p.id = id;
    return p;
}

// Compares names exactly and returns null for an unknown one. The pointer is good only until the
// list grows or is rebuilt.
Input::AxisState* Input::FindAxis(std::string_view name) {
    for (AxisState& a : axes_)
        if (a.binding.name == name)
            return &a;
    return nullptr;
}

const Input::AxisState* Input::FindAxis(std::string_view name) const {
    // The cast only shares the search, which changes nothing.
    return const_cast<Input*>(this)->FindAxis(name);
}

Input::ButtonState* Input::FindButton(std::string_view name) {
    for (ButtonState& b : buttons_)
        if (b.binding.name == name)
            return &b;
    return nullptr;
}

const Input::ButtonState* Input::FindButton(std::string_view name) const {
    return const_cast<Input*>(this)->FindButton(name);
}

// Queries may run every frame, so each unknown name is logged once. The kind is part of the key,
// so an axis and a button with the same name are reported separately.
void Input::WarnUnknown(std::string_view kind, std::string_view name) const {
    const std::string key = std::string(kind) + ":" + std::string(name);
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end())
        return;
    warned_.push_back(key);
    Log::Warning("[Input] unknown " + std::string(kind) + " \"" + std::string(name) + "\"");
}

}  // namespace sf
