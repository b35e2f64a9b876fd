// The replay backend feeds a recording's frames back as the world fed them: each frame's
// seconds, its pointers and keys applied at that frame, the screen size and the notices
// before it, a quit where the window asked for one, and nothing after the last frame. A
// window showing a replay takes no live input, but still closes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/platform/app_loop.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/replay_backend.h"
#include "engine/platform/sdl_backend.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;
using Kind = RecordedEvent::Kind;

// What each frame looked like from inside the game, and the notices in between.
class Witness : public Behaviour {
  public:
    // Frames and notices share one list, so a single comparison checks their order against each
    // other as well as their content.
    std::vector<std::string> seen;
    void Update() override {
        const Engine& e = GetEngine();
        std::string frame =
            Format("frame {0} dt {1} screen {2}x{3}", e.time.frameCount, e.time.unscaledDeltaTime,
                   e.input.screenSize.x, e.input.screenSize.y);
        for (int i = 0; i < e.input.PointerCount(); ++i) {
            const Pointer& p = e.input.GetPointer(i);
            frame +=
                Format(" p{0}{1}{2}{3} at {4},{5}", p.id, p.down ? " down" : "", p.up ? " up" : "",
                       p.kind == PointerKind::Mouse ? " mouse" : "", p.position.x, p.position.y);
        }
        // GetKey reports a held key, so " space" appears in every frame from the press until a
        // release.
        if (e.input.GetKey(Key::Space))
            frame += " space";
        seen.push_back(frame);
    }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

class ReplayBackendTest : public cqtest::EngineTest {
  public:
    // The fixture base is built before this member, so its engine and Make are ready when the
    // initialiser runs.
    Witness* witness = Make("Witness")->AddComponent<Witness>();
    Recording recording;

    void Frame(float seconds, std::vector<RecordedEvent> events) {
        // A frame stores its seconds, the index of its first event in the shared list, and its
        // event count. The index is the list's size before the new events go in, so this must come
        // before the insert. The four frames of the first test get (0, 2), (2, 4), (6, 2) and (8,
        // 0).
        recording.frames.push_back({seconds, static_cast<uint32_t>(recording.events.size()),
                                    static_cast<uint32_t>(events.size())});
        recording.events.insert(recording.events.end(), events.begin(), events.end());
    }
};

TEST_F(ReplayBackendTest, FramesComeBackAsTheyWereRecorded) {
    // The size in force until a ScreenSize event: frame 1 is expected at 720x1280, the later
    // frames at 640x1136.
    recording.header.screenSize = {720, 1280};
    // The second field is a pointer's id or a key's number. The key is never released in this
    // recording, so it stays held through frame 4.
    Frame(0.02f, {{Kind::PointerDown, 2, PointerKind::Mouse, {10, 20}}, {Kind::KeyDown, 8}});
    // The size, the focus loss and the pause take effect before frame 2 updates, so "blur" and
    // "pause" stand ahead of its line. The move says Touch, yet the pointer is still expected as a
    // mouse, as it was pressed.
    Frame(0.05f, {{Kind::ScreenSize, 0, PointerKind::Touch, {640, 1136}},
                  {Kind::Focus, 0},
                  {Kind::Pause, 1},
                  {Kind::PointerMove, 2, PointerKind::Touch, {30, 40}}});
    Frame(0.25f, {{Kind::Pause, 0}, {Kind::PointerUp, 2, PointerKind::Touch, {50, 60}}});
    // An empty frame shows that the pointer released in frame 3 is gone while the held key carries
    // on.
    Frame(0.01f, {});
    HeadlessBackend headless;
    ReplayBackend replay(headless, recording, false);
    AppOptions app;
    app.headless = true;
    app.frames = 100;  // the recording's end comes first
    ASSERT_EQ(RunApp(engine, replay, app), 0);
    EXPECT_EQ(replay.FramesReplayed(), 4);
    // The recording above writes Space as a bare 8; if the enum is renumbered, this fails first
    // and shows why.
    ASSERT_EQ(static_cast<int>(Key::Space), 8);
    const std::vector<std::string> expected = {
        "frame 1 dt 0.02 screen 720x1280 p2 down mouse at 10,20 space",
        "blur",
        "pause",
        "frame 2 dt 0.05 screen 640x1136 p2 mouse at 30,40 space",
        "resume",
        "frame 3 dt 0.25 screen 640x1136 p2 up mouse at 50,60 space",
        "frame 4 dt 0.01 screen 640x1136 space",
    };
    EXPECT_EQ(witness->seen, expected);
}

TEST_F(ReplayBackendTest, AQuitEndsTheRunBeforeItsFrame) {
    Frame(0.02f, {});
    // The quit belongs to the second frame but acts before that frame's Update, so one line is
    // seen and not two. The third frame would show a run that went on regardless.
    Frame(0.02f, {{Kind::Quit}});
    Frame(0.02f, {});
    HeadlessBackend headless;
    ReplayBackend replay(headless, recording, false);
    AppOptions app;
    app.headless = true;
    app.frames = 100;
    ASSERT_EQ(RunApp(engine, replay, app), 0);
    EXPECT_EQ(witness->seen.size(), 1u) << "the window closed before the second frame ran";
}

// SDL_VIDEODRIVER=offscreen (the tests' environment) gives the window without a display.
TEST_F(ReplayBackendTest, AWindowShowingAReplayTakesNoLiveInputButStillCloses) {
    WindowSettings window;
    window.width = 54;
    window.height = 117;
    window.vsync = false;
    SdlBackend sdl(window, /*liveInput=*/false);
    std::string error;
    ASSERT_TRUE(sdl.Init(engine, &error)) << error;
    // These events travel through SDL's own queue, which must be running before anything can be
    // pushed, so Init comes first.
    SDL_Event press{};
    press.type = SDL_FINGERDOWN;
    press.tfinger.touchId = 1;
    press.tfinger.x = press.tfinger.y = 0.5f;
    SDL_PushEvent(&press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&key);
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&blur);
    sdl.NewFrame(engine);
    // The engine is not stepped after NewFrame, so an event the backend had queued would still be
    // waiting here.
    EXPECT_TRUE(engine.input.QueuedEvents().empty()) << "no pointer or key from the desk";
    EXPECT_TRUE(witness->seen.empty()) << "no notice from the desk";
    // Shows that the request found after SDL_QUIT comes from that event and was not there before.
    EXPECT_FALSE(engine.QuitRequested());

    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    sdl.NewFrame(engine);
    EXPECT_TRUE(engine.QuitRequested()) << "closing the window ends the replay";
    // No RunApp drives this backend, so the test calls Init, NewFrame and Shutdown itself, in that
    // order.
    sdl.Shutdown(engine);
}

}  // namespace
