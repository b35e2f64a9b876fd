// The recording file: what the recording backend writes reads back exactly (every kind of
// event, every float to the bit, the store's entries with awkward keys and texts), and a
// steady recording allocates nothing per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/recording_backend.h"
#include "engine/platform/recording_reader.h"
#include "support/allocation/allocation_counter.h"
#include "support/temp_assets.h"

namespace {

using Kind = engine::RecordedEvent::Kind;

// Queues the same handful of events every frame, as a busy finger and keyboard would.
class BusyHands final : public engine::AppBackend {
  public:
    // Keeps a reference, so the inner backend must outlive this one.
    explicit BusyHands(engine::AppBackend& inner) : _inner(inner) {}
    bool Init(engine::Engine& engine, std::string* error) override {
        return _inner.Init(engine, error);
    }
    float NewFrame(engine::Engine& engine) override {
        // The inner frame time is dropped; the value returned below is the one that gets recorded.
        _inner.NewFrame(engine);
        engine.input.QueuePointerDown(3, {1.5f, 2.25f}, engine::PointerKind::Mouse);
        engine.input.QueuePointerMove(3, {0.1f, 1079.99994f});
        // Small or uneven values show up a writer that drops digits: with six fixed decimals, 1e-7
        // would read back as 0.
        engine.input.QueuePointerUp(3, {1e-7f, 2340});
        engine.input.QueueKey(engine::Key::Space, true);
        engine.input.QueueKey(engine::Key::Space, false);
        // The counter goes up first, so this is the second frame. The size changes after the
        // events are queued, yet the recording must list it ahead of them.
        if (++_frames == 2)
            engine.input.screenSize = {720, 1560};
        // The third frame gets an odd length that only survives if all the float's digits are
        // kept.
        return _frames == 3 ? 0.123456789f : 1.0f / 60.0f;
    }
    void Render(engine::Engine&) override {}
    void Shutdown(engine::Engine& engine) override { _inner.Shutdown(engine); }

  private:
    engine::AppBackend& _inner;
    int _frames = 0;
};

class InputRecording : public ::testing::Test {
  public:
    std::string dir = cqtest::MakeTempDir("cq-input-recording");
    std::string file = dir + "/run.rec";
    engine::Engine engine;
    // Declared before hands, which holds a reference to it.
    engine::HeadlessBackend headless;
    BusyHands hands{headless};
    // The recorders are locals of the test bodies, so they are gone before the folder is removed.
    ~InputRecording() override { std::filesystem::remove_all(dir); }

    engine::RecordingHeader Header() const {
        engine::RecordingHeader header;
        header.build = {"1.2.3", "00ff00ff00ff00ff", "0123456789abcdef"};
        // The space and the percent sign would break a format that splits on spaces or escapes
        // with percent without escaping the sign itself.
        header.scene = "mission 01%";
        // The largest unsigned 64-bit value; it fits neither a signed 64-bit integer nor, exactly,
        // a double.
        header.seed = 18446744073709551615ull;
        header.ads = "screen";
        header.headless = false;
        header.clockStart = -42;
        // One entry for each kind of value: integer, float and text. The keys and texts hold
        // spaces, a tab, a line break, a percent sign, a two-byte UTF-8 letter and nothing at all.
        header.prefs = {{"TutorialCompleted", 1},
                        {"a key with spaces\tand %", 0.1f},
                        {"name", std::string("Ann\n100% \xc3\xa9")},
                        {"empty", std::string()}};
        return header;
    }
};

TEST_F(InputRecording, WhatIsRecordedReadsBackExactly) {
    engine::RecordingBackend recorder(hands, file, Header());
    std::string error;
    ASSERT_TRUE(recorder.Init(engine, &error)) << error;
    for (int frame = 0; frame < 3; ++frame) {
        recorder.NewFrame(engine);
        engine.Frame(1.0f / 60.0f);
    }
    engine.SendApplicationFocus(false);  // outside NewFrame: not the world's notice
    engine.Quit();
    // A fourth frame after a quit that came from outside the backend. It must hold the usual five
    // events and no quit.
    recorder.NewFrame(engine);
    recorder.Shutdown(engine);
    ASSERT_EQ(recorder.Problem(), "");

    std::optional<engine::Recording> read = engine::ReadRecording(file, &error);
    ASSERT_TRUE(read) << error;
    const engine::RecordingHeader expected = Header();
    EXPECT_EQ(read->header.build.version, expected.build.version);
    EXPECT_EQ(read->header.build.code, expected.build.code);
    EXPECT_EQ(read->header.build.assets, expected.build.assets);
    EXPECT_EQ(read->header.scene, expected.scene);
    EXPECT_EQ(read->header.seed, expected.seed);
    EXPECT_EQ(read->header.ads, expected.ads);
    EXPECT_FALSE(read->header.headless);
    EXPECT_EQ(read->header.clockStart, expected.clockStart);
    // Header() sets no screen size; the recorder fills it in. It is the size from before the
    // second frame changes it.
    EXPECT_EQ(read->header.screenSize, glm::vec2(1080, 2340)) << "the screen after Init";
    ASSERT_EQ(read->header.prefs.size(), expected.prefs.size());
    for (size_t i = 0; i < expected.prefs.size(); ++i) {
        EXPECT_EQ(read->header.prefs[i].key, expected.prefs[i].key);
        // The whole value is compared, so an integer that came back as a float or as text would
        // fail as well.
        EXPECT_EQ(read->header.prefs[i].value, expected.prefs[i].value);
    }

    ASSERT_EQ(read->frames.size(), 4u);
    EXPECT_EQ(read->frames[0].deltaTime, 1.0f / 60.0f);
    EXPECT_EQ(read->frames[2].deltaTime, 0.123456789f) << "to the bit";
    const auto first = read->EventsOf(read->frames[0]);
    // Two key events and three pointer events, in the order they were queued.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].kind, Kind::PointerDown);
    EXPECT_EQ(first[0].id, 3);
    EXPECT_EQ(first[0].pointerKind, engine::PointerKind::Mouse);
    EXPECT_EQ(first[0].value, glm::vec2(1.5f, 2.25f));
    EXPECT_EQ(first[1].kind, Kind::PointerMove);
    EXPECT_EQ(first[1].value, glm::vec2(0.1f, 1079.99994f));
    EXPECT_EQ(first[2].kind, Kind::PointerUp);
    EXPECT_EQ(first[2].value, glm::vec2(1e-7f, 2340));
    EXPECT_EQ(first[3].kind, Kind::KeyDown);
    // The id field serves both kinds: the finger's number for pointer events, the key's code for
    // key events.
    EXPECT_EQ(first[3].id, static_cast<int>(engine::Key::Space));
    EXPECT_EQ(first[4].kind, Kind::KeyUp);
    const auto second = read->EventsOf(read->frames[1]);
    // The usual five events plus the change of size.
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[0].kind, Kind::ScreenSize) << "a new screen size comes first";
    EXPECT_EQ(second[0].value, glm::vec2(720, 1560));
    const auto last = read->EventsOf(read->frames[3]);
    ASSERT_EQ(last.size(), 5u) << "the quit is the window's only when NewFrame asks for it";
}

TEST_F(InputRecording, AQuitAndTheNoticesOfNewFrameAreRecorded) {
    // A window closed, and focus and pause changing while the backend polls its events.
    class Window final : public engine::AppBackend {
      public:
        bool Init(engine::Engine&, std::string*) override { return true; }
        float NewFrame(engine::Engine& engine) override {
            // All three calls happen inside NewFrame, which is what makes them part of the
            // recording.
            engine.SendApplicationFocus(false);
            engine.SendApplicationPause(true);
            engine.Quit();
            return 0.5f;
        }
        void Render(engine::Engine&) override {}
        void Shutdown(engine::Engine&) override {}
    } window;
    engine::RecordingBackend recorder(window, file, Header());
    std::string error;
    ASSERT_TRUE(recorder.Init(engine, &error)) << error;
    recorder.NewFrame(engine);
    recorder.Shutdown(engine);
    std::optional<engine::Recording> read = engine::ReadRecording(file, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->frames.size(), 1u);
    const auto events = read->EventsOf(read->frames[0]);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Focus);
    // For focus and pause the id carries the flag: focus false is 0, and pause true below is 1.
    EXPECT_EQ(events[0].id, 0);
    EXPECT_EQ(events[1].kind, Kind::Pause);
    EXPECT_EQ(events[1].id, 1);
    EXPECT_EQ(events[2].kind, Kind::Quit);
}

TEST_F(InputRecording, ASteadyRecordingAllocatesNothingPerFrame) {
    engine::RecordingBackend recorder(hands, file, Header());
    std::string error;
    ASSERT_TRUE(recorder.Init(engine, &error)) << error;
    // Twenty frames to warm up, so that buffers reach their lasting size before counting starts.
    // They also take in the second frame's change of screen size, which does not come again.
    for (int frame = 0; frame < 20; ++frame) {
        recorder.NewFrame(engine);
        engine.Frame(1.0f / 60.0f);
    }
    long allocations = 0;
    for (int frame = 0; frame < 200; ++frame) {
        cqtest::CountAllocations count;
        recorder.NewFrame(engine);
        // Read before engine.Frame, so only the recorder's NewFrame and the backends it calls are
        // counted, not what the engine allocates for its own frame.
        allocations += count.Count();
        engine.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(allocations, 0);
    recorder.Shutdown(engine);
    EXPECT_EQ(recorder.Problem(), "");
}

TEST_F(InputRecording, AFileThatCannotBeWrittenWholeIsReported) {
    // On Linux /dev/full opens normally but refuses every write with "no space left". Init
    // therefore succeeds, and the failure has to be remembered until Problem() is asked after
    // Shutdown.
    engine::RecordingBackend recorder(hands, "/dev/full", Header());
    std::string error;
    ASSERT_TRUE(recorder.Init(engine, &error)) << error;
    for (int frame = 0; frame < 5; ++frame)
        recorder.NewFrame(engine);
    recorder.Shutdown(engine);
    EXPECT_EQ(recorder.Problem(),
              "cannot write the recording file '/dev/full' (No space left on device); it is not "
              "a whole recording, record the run again");

    // Here the folder is missing, so the file cannot even be opened and Init itself must refuse,
    // with the path in its error.
    engine::RecordingBackend nowhere(hands, dir + "/no_folder/run.rec", Header());
    EXPECT_FALSE(nowhere.Init(engine, &error));
    EXPECT_NE(error.find("cannot write the recording file '" + dir + "/no_folder/run.rec'"),
              std::string::npos)
        << error;
}

}  // namespace
