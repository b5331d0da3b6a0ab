/*
 * Checks the translation of SDL events into the input system's keys, pointers, gamepads and
 * application events. The fixture adds an SdlInputSource to its input object and the Push helpers
 * put hand-made events into SDL's queue; Frame then polls, the source drains the queue, and the
 * tests read the result from input. SDL's queue is shared by the whole process, so leftovers have
 * to be flushed before a test begins. Controllers are tested with bare events as well as with a
 * virtual joystick that SDL treats as a real device. The last test polls a source directly, with
 * no input system around it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "InputFixture.h"
#include "platform/core/Component.h"
#include "platform/input/SdlInputSource.h"

namespace {

using sf::Key;

/// SDL's virtual joystick stands in for a plugged-in controller; unplugged when it goes.
struct VirtualPad {
    // Attaching gives a negative number on failure, so a test has to check device before it uses
    // the pad.
    VirtualPad()
        : device(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0)) {
    }
    ~VirtualPad() { Unplug(); }
    // A copy would hold the same device index and detach it a second time.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    // Setting device to -1 makes a second call do nothing, so a test may unplug early and still
    // let the destructor run.
    void Unplug() {
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        device = -1;
    }
    // SDL's device index, which is not the instance id that controller events carry; -1 once
    // unplugged.
    int device;
};

/// The input system reading SDL's queue (dummy video driver); events are pushed by hand.
class SdlInput : public sftest::InputFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an SDL
        // that did not start.
        ASSERT_TRUE(sdl.ok());
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever SDL queued at start
        // Finger positions are scaled by this size, so the expected pixel values below depend on
        // it.
        input.SetScreenSize(1000, 2000);
    }
    // SDL copies the event into its queue, so a local one is enough. SDL_PushEvent returns 1 only
    // when the event was really queued; 0 means that a filter dropped it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Only the scancode is filled in, not the layout's key symbol, so the source has to go by the
    // physical position.
    static void PushKey(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        Push(e);
    }
    static void PushMouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                                Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which
    // comes in pixels.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y,
                           SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void PushWindow(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        Push(e);
    }
    static void PushType(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }

    // The base class is built first, so input already exists when this initializer adds the source
    // to it.
    sf::SdlInputSource& sdl = input.AddSource<sf::SdlInputSource>();
};

TEST_F(SdlInput, KeysByPhysicalPositionWithRepeatsIgnored) {
    PushKey(SDL_SCANCODE_A, true);
    PushKey(SDL_SCANCODE_UP, true);
    PushKey(SDL_SCANCODE_F13, true);  // not a key we know: dropped
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1);
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1);

    PushKey(SDL_SCANCODE_A, true, true);  // auto-repeat
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::A));
    EXPECT_TRUE(input.GetKey(Key::A));

    PushKey(SDL_SCANCODE_A, false);
    PushKey(SDL_SCANCODE_SPACE, true);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::A));
    EXPECT_TRUE(input.GetButtonDown("Attack"));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
}

TEST_F(SdlInput, MouseAndFingersBecomePointers) {
    PushMouseButton(true, 10, 20);
    PushMouseButton(true, 30, 40, SDL_BUTTON_RIGHT);  // only the left button points
    PushMouseButton(true, 50, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a touch's echo
    PushFinger(SDL_FINGERDOWN, 100, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 101, 0.1f, 0.1f);
    PushFinger(SDL_FINGERDOWN, 102, 0.2f, 0.2f, SDL_MOUSE_TOUCHID);  // the mouse's echo
    Frame();
    // Six presses leave three pointers. The mouse is id 0, and SDL's finger ids 100 and 101 are
    // mapped to the small ids 1 and 2.
    ASSERT_EQ(input.GetPointerCount(), 3);
    EXPECT_EQ(input.FindPointer(0)->position, glm::vec2(10, 20));
    ASSERT_NE(input.FindPointer(1), nullptr);
    // 0.5 * 1000 = 500 and 0.25 * 2000 = 500.
    EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(500, 500));  // scaled to the screen
    EXPECT_EQ(input.FindPointer(2)->position, glm::vec2(100, 200));

    PushFinger(SDL_FINGERMOTION, 100, 0.6f, 0.25f);
    PushFinger(SDL_FINGERUP, 100, 0.6f, 0.25f);
    PushMouseButton(false, 12, 22);
    Frame();
    EXPECT_TRUE(input.FindPointer(1)->up);
    EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(600, 500));
    EXPECT_TRUE(input.FindPointer(0)->up);

    PushFinger(SDL_FINGERDOWN, 103, 0.0f, 0.0f);    // takes the freed id 1
    PushFinger(SDL_FINGERMOTION, 999, 0.3f, 0.3f);  // a finger never seen going down
    Frame();
    // The mouse and the first finger were listed as up in the last frame and are gone now. That
    // leaves the new finger under id 1 and finger 101, which keeps id 2 throughout.
    ASSERT_EQ(input.GetPointerCount(), 2);
    EXPECT_TRUE(input.FindPointer(1)->down);
    EXPECT_TRUE(input.FindPointer(2)->held);
}

TEST_F(SdlInput, ControllerStickAndButtons) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 5;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = -32768;  // pushed fully forward (SDL's y points down)
    Push(e);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 5;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(b);
    Frame();
    // SDL's negative end is one step longer than its positive end of 32767. Dividing by 32767
    // alone would give slightly more than 1, while the result has to be 1 with the sign turned.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(input.GetButtonDown("Attack"));
    // One controller button may be bound to several names: A presses both Attack and Submit.
    EXPECT_TRUE(input.GetButtonDown("Submit"));

    // The event is reused and still names the Y axis, so this first push centres the stick before
    // X gets its small value.
    e.caxis.value = 0;
    Push(e);
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = 4000;  // about 0.12: inside the dead zone
    Push(e);
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(input.GetGamepadAxis(sf::GamepadAxis::LeftX), 0, 1e-6f);

    b.type = SDL_CONTROLLERBUTTONUP;
    Push(b);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Attack"));
}

TEST_F(SdlInput, ControllerIsOpenedWhenPluggedAndReleasedWhenUnplugged) {
    VirtualPad pad;
    ASSERT_GE(pad.device, 0) << SDL_GetError();
    // The instance id is read while the pad is attached; SDL looks up an open joystick by this id,
    // not by the device index.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(pad.device);
    Frame();
    EXPECT_EQ(sdl.openGamepadCount(), 1);
    EXPECT_EQ(input.GetGamepadCount(), 1);

    // SDL finds a joystick by instance id only while it is open, so a result here shows that the
    // source opened the pad by itself.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED), 0);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(input.GetButtonDown("Skill"));

    // The stick and the B button are still set when the pad goes, so the axis and Skill can only
    // be released by the removal.
    pad.Unplug();
    Frame();
    EXPECT_EQ(sdl.openGamepadCount(), 0);
    EXPECT_EQ(input.GetGamepadCount(), 0);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(input.GetButtonUp("Skill"));
}

// Records the pause calls in order, so a test can see repeated calls as well as the last state.
class PauseCount : public sf::Component {
public:
    SF_COMPONENT(PauseCount)
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

TEST_F(SdlInput, WindowAndApplicationEvents) {
    engine.SetActiveScene(engine.CreateScene("s"));
    auto* rec = engine.CreateNode("n")->AddComponent<PauseCount>();

    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 720, 1280);
    // Losing the focus and going to the background are two notices of the same thing. Together
    // they must cause a single pause call, and the pair for coming back a single resume.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushType(SDL_APP_WILLENTERBACKGROUND);
    Frame();
    EXPECT_EQ(input.screenWidth(), 720);
    EXPECT_EQ(input.screenHeight(), 1280);
    EXPECT_EQ(rec->calls, std::vector<bool>{true});

    PushType(SDL_APP_DIDENTERFOREGROUND);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(rec->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.quitRequested());

    PushType(SDL_QUIT);
    Frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace

namespace {

// Another part of the program started SDL's controllers and took the "added" notices.
TEST(SdlInputSourceStart, OpensControllersAlreadyPluggedIn) {
    // SDL counts the starts of a subsystem, so this one needs a matching quit, which the guard
    // below gives even when an ASSERT leaves the test early.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    struct ControllerSubsystem {
        // Locals are destroyed in reverse order, so the pad declared after this guard is detached
        // while SDL's controllers are still running.
        ~ControllerSubsystem() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    } subsystem;
    VirtualPad pad;
    ASSERT_GE(pad.device, 0) << SDL_GetError();
    // Pumping moves the notice about the new pad into the queue, where the flush can remove it.
    // The source created next therefore has to find the pad by looking through the devices.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    {
        sf::SdlInputSource sdl;
        std::vector<sf::InputEvent> events;
        // The first poll must report the pad as connected even though SDL has no added event left
        // to give.
        sdl.Poll({}, events);
        EXPECT_EQ(sdl.openGamepadCount(), 1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(std::get<sf::GamepadConnectionEvent>(events[0]).connected);
    }
}

}  // namespace
