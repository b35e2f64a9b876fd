// SDL events into the engine: fingers and the mouse as one pointer model with several
// pointers at once, keys, window focus and minimising as application notices, closing as
// quit. Events are made by hand and fed through the real translation.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/sdl_input.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// X and Y are fractions of the window from 0 to 1, measured from the top left as SDL reports them.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// A REPEAT other than 0 marks the key-down as the keyboard's auto-repeat of a key already held.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

class Notices : public Behaviour {
  public:
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

class SdlInputTest : public cqtest::EngineTest {
  protected:
    // The translator remembers fingers, focus and pausing between events; each test gets a new
    // fixture and so starts with nothing held.
    SdlInput input;
    // Width and height differ, so a mix-up of the two axes would show in the expected positions.
    glm::vec2 screen{1000, 2000};
    void Feed(const SDL_Event& e) { input.Handle(e, engine, screen); }
};

TEST_F(SdlInputTest, TouchPositionsArePixelsFromTheBottomLeft) {
    Feed(Finger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.1f));
    // Pointer and key events are only queued when fed; the input queries show them after a Step.
    engine.Step();
    ASSERT_EQ(engine.input.PointerCount(), 1);
    const Pointer& p = engine.input.GetPointer(0);
    // x is 0.25 * 1000 = 250. y is turned over to count from the bottom: (1 - 0.1) * 2000 = 1800.
    EXPECT_EQ(p.position, glm::vec2(250, 1800));
    EXPECT_TRUE(p.down);
}

TEST_F(SdlInputTest, TwoFingersAreTwoPointersAtOnce) {
    // Gas held with one finger while the other steers.
    Feed(Finger(SDL_FINGERDOWN, 1, 100, 0.8f, 0.9f));
    // This Step puts the two presses in different frames, which is why the first finger is held
    // but no longer down below.
    engine.Step();
    Feed(Finger(SDL_FINGERDOWN, 1, 200, 0.2f, 0.9f));
    // The press and the move fall in the same frame: the pointer must still count as down, already
    // at its newest position, 0.3 * 1000 = 300.
    Feed(Finger(SDL_FINGERMOTION, 1, 200, 0.3f, 0.9f));
    engine.Step();
    ASSERT_EQ(engine.input.PointerCount(), 2);
    // SDL's finger ids 100 and 200 became pointer numbers 0 and 1, in the order the fingers went
    // down.
    const Pointer* gas = engine.input.FindPointer(0);
    const Pointer* steer = engine.input.FindPointer(1);
    ASSERT_TRUE(gas && steer);
    EXPECT_TRUE(gas->held);
    EXPECT_FALSE(gas->down) << "went down last frame";
    EXPECT_TRUE(steer->down);
    EXPECT_NEAR(steer->position.x, 300, 1e-3f);
    Feed(Finger(SDL_FINGERUP, 1, 200, 0.3f, 0.9f));
    engine.Step();
    // A lifted pointer stays for one frame with `up` set. The extra Step below ends that frame and
    // frees number 1.
    EXPECT_TRUE(engine.input.FindPointer(1)->up);
    EXPECT_TRUE(engine.input.FindPointer(0)->held) << "the gas finger still holds";
    // A new finger takes the lowest free number again.
    engine.Step();
    // Another touch device and finger id, while number 0 is still held, so the lowest free number
    // is 1.
    Feed(Finger(SDL_FINGERDOWN, 2, 5, 0.5f, 0.5f));
    engine.Step();
    EXPECT_NE(engine.input.FindPointer(1), nullptr);
}

TEST_F(SdlInputTest, TheMouseIsPointerZeroThroughItsTouches) {
    // SDL turns mouse presses into touches of its mouse touch device.
    Feed(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    engine.Step();
    // The kind comes from the touch id: SDL_MOUSE_TOUCHID makes it a mouse, while other ids in
    // these tests are fingers.
    EXPECT_EQ(engine.input.GetPointer(0).kind, PointerKind::Mouse);
    EXPECT_TRUE(engine.input.GetMouseButtonDown(0));
    EXPECT_EQ(engine.input.MousePosition(), glm::vec2(500, 1000));
    Feed(Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    engine.Step();
    EXPECT_TRUE(engine.input.GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, WithoutMouseSimulationFingersLeaveTheMouseQueriesAlone) {
    engine.input.simulateMouseWithTouches = false;
    Feed(Finger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.25f));
    engine.Step();
    ASSERT_EQ(engine.input.PointerCount(), 1);
    EXPECT_EQ(engine.input.GetPointer(0).kind, PointerKind::Touch);
    EXPECT_FALSE(engine.input.GetMouseButtonDown(0));
    Feed(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));
    engine.Step();
    EXPECT_TRUE(engine.input.GetMouseButtonDown(0)) << "the mouse always drives them";
    // The finger is still down at (250, 1500), so this also shows that the position follows the
    // mouse and not the first pointer.
    EXPECT_EQ(engine.input.MousePosition(), glm::vec2(500, 1000));
}

TEST_F(SdlInputTest, LosingFocusReleasesWhatWasHeld) {
    auto* notices = Make("N")->AddComponent<Notices>();
    Feed(Finger(SDL_FINGERDOWN, 1, 1, 0.5f, 0.5f));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP));
    engine.Step();
    EXPECT_TRUE(engine.input.GetKey(Key::Up));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    engine.Step();
    // No finger-up or key-up was fed: the focus loss itself must release both, since the real
    // releases may go to another window.
    EXPECT_TRUE(engine.input.GetPointer(0).up);
    EXPECT_FALSE(engine.input.GetKey(Key::Up));
    Feed(Window(SDL_WINDOWEVENT_FOCUS_LOST));  // told twice, noticed once
    Feed(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // No Step follows the last event, so "focus" must have been delivered while the event was
    // handled.
    EXPECT_EQ(notices->seen, (std::vector<std::string>{"blur", "focus"}));
}

TEST_F(SdlInputTest, MinimisingPausesAndRestoringResumes) {
    auto* notices = Make("N")->AddComponent<Notices>();
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.Paused());
    Feed(Window(SDL_WINDOWEVENT_MINIMIZED));
    // Without this resume the move to the background would find the game already paused and add no
    // second "pause".
    Feed(Window(SDL_WINDOWEVENT_RESTORED));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Feed(background);
    EXPECT_EQ(notices->seen, (std::vector<std::string>{"pause", "resume", "pause"}));
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(engine.QuitRequested());
    Feed(quit);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(SdlInputTest, KeysOfTheGameAreMappedAndRepeatsIgnored) {
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W));
    engine.Step();
    EXPECT_TRUE(engine.input.GetKeyDown(Key::W));
    // The key stays held, but a repeat must not look like a new press to code that asks
    // GetKeyDown.
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, 1));
    engine.Step();
    EXPECT_TRUE(engine.input.GetKey(Key::W));
    EXPECT_FALSE(engine.input.GetKeyDown(Key::W));
    // F1 has no mapping, and Handle returns false for an event it does not use.
    EXPECT_FALSE(input.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1), engine, screen));
    Key key;
    EXPECT_TRUE(SdlInput::MapKey(SDL_SCANCODE_RSHIFT, &key));
    // The engine has one Shift key, so the right-hand scancode gives a value that names no side.
    EXPECT_EQ(key, Key::Shift);
}

}  // namespace
