// Audio sources in a running engine on the null device: what played, when, how loud, for
// how long; the master volume; sources going away with their objects; problems reported
// once; sources from scene data; no heap use in steady frames.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_module.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "support/allocation/allocation_counter.h"
#include "support/engine_fixture.h"

namespace {

using engine::AudioSource;

// The null device makes no sound but keeps a record of what was played, and its time moves with
// the engine's frames. The tests can therefore step to an exact moment and then ask the source or
// the device.
class AudioSourceTest : public cqtest::EngineTest {
  protected:
    // Before :: the name engine means the namespace, and elsewhere in the class the fixture's
    // engine. The device below comes from this module, so the order of these two members matters.
    engine::AudioModule& audio = engine.AddModule<engine::AudioModule>();
    engine::NullAudioDevice& device = *audio.NullDevice();

    // The fields are filled in after the component is added to its object, and the test itself
    // then calls Play.
    AudioSource* Source(const char* name, const char* clip, bool loop = false) {
        auto* source = Make(name)->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthThenStopsByItself) {
    AudioSource* click = Source("Click", "button_click");  // 0.08 s
    // Frames that pass before Play must not count towards the length of the sound.
    engine.Step(3);
    click->Play();
    EXPECT_TRUE(click->IsPlaying());
    engine.Step(4);  // 0.067 s
    EXPECT_TRUE(click->IsPlaying());
    engine.Step(1);  // 0.083 s
    EXPECT_FALSE(click->IsPlaying());
    EXPECT_EQ(device.PlayingCount(), 0);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource* motor = Source("Engine", "engine_loop", true);  // 1 s loop
    motor->Play();
    // Well past the end of the 1 s clip, so the sound has had to start over several times.
    engine.RunSeconds(3.5f);
    EXPECT_TRUE(motor->IsPlaying());
    motor->Stop();
    // Stop works at once, without a frame in between; the check after the next frame shows that
    // the loop does not come back.
    EXPECT_FALSE(motor->IsPlaying());
    engine.Step();
    EXPECT_FALSE(motor->IsPlaying());
}

TEST_F(AudioSourceTest, PlayStartsFromTheBeginningAgain) {
    AudioSource* blast = Source("Blast", "blast");
    blast->Play();
    engine.RunSeconds(0.5f);
    blast->Play();
    EXPECT_EQ(device.PlayingCount(), 1) << "a source plays one sound at a time";
    // Two seconds after the first Play, longer than the clip. The sound can still be playing only
    // if the second Play went back to the beginning.
    engine.RunSeconds(1.5f);
    EXPECT_TRUE(blast->IsPlaying()) << "1.5 s into a 1.6 s clip";
    // Both plays are recorded, although one sound at a time was heard.
    ASSERT_EQ(device.History().size(), 2u);
}

TEST_F(AudioSourceTest, HistorySaysWhatPlayedWhenAndHowLoud) {
    AudioSource* cash = Source("Cash", "cash");
    cash->volume = 0.6f;
    cash->priority = 40;
    AudioSource* hit = Source("Hit", "hit");
    // The effective volume is the source's times the master's: 0.6 * 0.5 = 0.3 for the cash sound,
    // and 1 * 0.5 = 0.5 for the hit, which keeps its default volume.
    audio.SetMasterVolume(0.5f);
    engine.RunSeconds(1);
    cash->Play();
    engine.RunSeconds(0.5f);
    hit->Play();

    std::vector<engine::PlayRecord> history = device.History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].clip->name, "cash");
    EXPECT_NEAR(history[0].time, 1.0, 1e-3);
    EXPECT_NEAR(history[0].effectiveVolume, 0.3f, 1e-6);
    EXPECT_EQ(history[0].settings.priority, 40);
    EXPECT_EQ(history[1].clip->name, "hit");
    // Times run from the start of the engine: 1 s, then another half.
    EXPECT_NEAR(history[1].time, 1.5, 1e-3);
    EXPECT_NEAR(history[1].effectiveVolume, 0.5f, 1e-6);
}

TEST_F(AudioSourceTest, MasterVolumeSilencesWhatAlreadyPlays) {
    AudioSource* motor = Source("Engine", "engine_loop", true);
    motor->Play();
    engine.Step(2);
    // Two floats for each of the 4800 frames, one per channel.
    std::vector<float> out(2 * 4800);
    // The largest absolute sample of what the device would put out. No frame is stepped between
    // the calls, so a change in the result comes from the master volume alone.
    auto loudest = [&] {
        device.Peek(out.data(), 4800);
        float peak = 0;
        for (float s : out)
            peak = std::max(peak, std::fabs(s));
        return peak;
    };
    EXPECT_GT(loudest(), 0.1f);
    audio.SetMasterVolume(0);
    EXPECT_EQ(loudest(), 0.0f);
    EXPECT_TRUE(motor->IsPlaying()) << "silenced, not stopped";
    audio.SetMasterVolume(1);
    EXPECT_GT(loudest(), 0.1f);

    engine::LogCapture log;
    // Not a number is refused with an error and the volume stays at 1. A value above the range, as
    // below, also leaves it at 1.
    audio.SetMasterVolume(std::nanf(""));
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_TRUE(log.ContainsError("master volume"));
    audio.SetMasterVolume(3);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
}

TEST_F(AudioSourceTest, LiveVolumeChangeReachesThePlayingSound) {
    AudioSource* motor = Source("Engine", "engine_loop", true);
    motor->Play();
    // Changed after Play, so the new values have to reach a voice that is already running.
    motor->SetVolume(0.25f);
    motor->SetPitch(1.5f);
    engine.Step();
    engine::PlayRecord record = device.History().back();
    engine::VoiceInfo info;
    // The record supplies the handle of the voice, and Describe gives its present state.
    ASSERT_TRUE(device.Describe(record.voice, &info));
    EXPECT_NEAR(info.effectiveVolume, 0.25f, 1e-6);
    EXPECT_NEAR(info.settings.pitch, 1.5f, 1e-6);
}

TEST_F(AudioSourceTest, InactiveDisabledOrDestroyedSourcesStop) {
    AudioSource* a = Source("A", "engine_loop", true);
    AudioSource* b = Source("B", "engine_loop", true);
    AudioSource* c = Source("C", "engine_loop", true);
    a->Play();
    b->Play();
    c->Play();
    // The object is destroyed below, so the plain pointer must not be used after that; the
    // reference can still be tested and then reads as false.
    engine::Ref<AudioSource> staleAfterReload = c;
    // Three different ways to silence a source: its object switched off, the component disabled,
    // the object destroyed. One frame later none of them may still hold a voice.
    a->gameObject->SetActive(false);
    b->SetEnabled(false);
    engine.Destroy(c->gameObject);
    engine.Step();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_FALSE(staleAfterReload) << "a list of sources can test for the gone ones";
    EXPECT_EQ(device.PlayingCount(), 0);

    // Capturing starts here, so the message found below comes from playing the disabled source.
    engine::LogCapture log;
    b->Play();
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_TRUE(log.Contains("disabled"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObject) {
    engine::GameObject* object = Make("Ambience");
    // Switched off before the component is added, so that the fields can be set before the source
    // wakes. Playback then starts within SetActive, without a frame.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = "engine_loop";
    source->loop = true;
    source->playOnAwake = true;
    EXPECT_FALSE(source->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ProblemsAreReportedOnceAndPlayNothing) {
    engine::LogCapture log;
    // Misspelt on purpose. Play is called twice, yet the message may appear once, so that a sound
    // played again and again does not flood the log.
    AudioSource* typo = Source("Typo", "rope_atach");
    typo->Play();
    typo->Play();
    EXPECT_FALSE(typo->IsPlaying());
    EXPECT_EQ(log.Count("unknown sound 'rope_atach'"), 1);
    EXPECT_TRUE(log.ContainsError("rope_attach")) << "the close name is offered";
    EXPECT_TRUE(log.Contains("'Typo'"));

    AudioSource* empty = Source("Empty", "");
    empty->Play();
    EXPECT_TRUE(log.ContainsError("has no clip"));

    AudioSource* missing = Source("Missing", "sounds/not_there.wav");
    missing->Play();
    EXPECT_TRUE(log.ContainsError("not_there.wav"));
    // Covers the three faulty sources together, so it has to come before the direct clip below,
    // which does play.
    EXPECT_EQ(device.PlayCount(), 0u);

    // A source built in code can take a clip directly.
    std::string error;
    AudioSource* direct = Source("Direct", "");
    // Assigns a loaded clip in place of a name, so there is nothing left to look up when it plays.
    direct->clip = audio.Clips().Get("success", &error);
    direct->Play();
    EXPECT_TRUE(direct->IsPlaying());
}

TEST_F(AudioSourceTest, OutOfRangeDataIsReported) {
    engine::LogCapture log;
    engine::GameObject* object = Make("Loud");
    // The fields are checked when the object becomes active, so the bad values have to be in place
    // before that.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->volume = 1.5f;
    source->priority = 999;
    object->SetActive(true);
    EXPECT_TRUE(log.ContainsError("volume 1.5"));
    EXPECT_TRUE(log.ContainsError("priority 999"));
}

// No audio module is added here. Using the source brings one into being, with the null device, so
// code that plays sounds also runs in an engine set up without audio.
TEST(AudioSourceWithoutModule, GetsTheNullDevice) {
    engine::Engine engine;
    engine.scenes.CreateScene("test");
    auto* source = engine.CreateGameObject("Click")->AddComponent<AudioSource>();
    source->clip = "button_click";
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_NE(engine.GetModule<engine::AudioModule>(), nullptr);
    EXPECT_NE(engine.GetModule<engine::AudioModule>()->NullDevice(), nullptr);
}

TEST_F(AudioSourceTest, PausingTheAppHoldsPlayback) {
    AudioSource* click = Source("Click", "button_click");
    click->Play();
    engine.SendApplicationPause(true);
    // Far longer than the 0.08 s clip, so the sound would be over if its time went on during the
    // pause. After the pause, 0.2 s is enough to end it.
    engine.RunSeconds(1);
    EXPECT_TRUE(click->IsPlaying());
    engine.SendApplicationPause(false);
    engine.RunSeconds(0.2f);
    EXPECT_FALSE(click->IsPlaying());
}

TEST(AudioSourceData, FieldsLoadFromSceneData) {
    // Stands alone, with no engine or object, because loading just fills in the fields.
    AudioSource source;
    engine::LoadContext context;
    context.file = "scene.json";
    engine::LoadFields(engine::TypeOf<AudioSource>(), &source,
                       engine::Json::parse(R"({"clip": "engine_loop", "volume": 0.4,
                           "pitch": 1.2, "loop": true, "priority": 12, "playOnAwake": true})"),
                       context, "");
    ASSERT_FALSE(context.HasErrors()) << context.Errors().front();
    EXPECT_EQ(source.clip.name, "engine_loop");
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
    EXPECT_FLOAT_EQ(source.pitch, 1.2f);
    EXPECT_TRUE(source.loop);
    EXPECT_EQ(source.priority, 12);
    EXPECT_TRUE(source.playOnAwake);
    // The field's description can also turn the value back into text, and for a clip that is its
    // name.
    EXPECT_EQ(engine::TypeOf<AudioSource>().FindField("clip")->dump(&source), "engine_loop");
    EXPECT_NE(engine::TypeRegistry::Find("AudioSource"), nullptr);

    // A number and an empty name are both refused. Each case gets a fresh context, so an error
    // from the first cannot pass for one of the second.
    for (const char* bad : {R"({"clip": 3})", R"({"clip": ""})"}) {
        engine::LoadContext badContext;
        engine::LoadFields(engine::TypeOf<AudioSource>(), &source, engine::Json::parse(bad),
                           badContext, "");
        ASSERT_TRUE(badContext.HasErrors()) << bad;
        EXPECT_NE(badContext.Errors().front().find("clip"), std::string::npos);
    }
}

TEST_F(AudioSourceTest, SteadyFramesDoNotAllocate) {
    AudioSource* motor = Source("Engine", "engine_loop", true);
    AudioSource* click = Source("Click", "button_click");
    motor->Play();
    click->Play();
    // Ten frames to warm up, so that memory taken on first use is not counted.
    engine.Step(10);
    long before = cqtest::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        // The click lasts 5 frames and is played again every 10, 12 times in all. The measured
        // stretch therefore includes voices starting and ending, not just a steady loop.
        if (i % 10 == 0)
            click->Play();
        engine.Step();
    }
    EXPECT_EQ(cqtest::AllocationCount(), before);
}

// The system device, opened on its helper thread; SDL_AUDIODRIVER picks SDL's driver.
class SdlAudioDeviceTest : public ::testing::Test {
  protected:
    // The variable is set before opening begins, because the helper thread reads it through SDL.
    // It stays set for the whole process, so each test names its own driver.
    std::unique_ptr<engine::SdlAudioDevice> OpenWithDriver(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        return engine::SdlAudioDevice::StartOpening();
    }

    // A constant signal with no file behind it. At 48000 samples a second, 2400 of them last 50
    // ms.
    static std::shared_ptr<engine::AudioClip> Clip(int samples) {
        auto clip = std::make_shared<engine::AudioClip>();
        clip->samples.assign(static_cast<size_t>(samples), 0.5f);
        return clip;
    }
};

TEST_F(SdlAudioDeviceTest, PlaysThroughSdlAndEndsOneShots) {
    // SDL's dummy driver: a real audio thread, no sound card (and no noise on a desk).
    auto device = OpenWithDriver("dummy");
    ASSERT_EQ(device->WaitUntilOpened(), engine::SdlAudioDevice::State::Open)
        << device->FailureReason();
    EXPECT_STREQ(device->Name(), "sdl");
    EXPECT_EQ(device->DriverName(), "dummy");
    auto clip = Clip(2400);  // 50 ms
    engine::VoiceHandle voice = device->Play(clip, {});
    EXPECT_TRUE(voice);
    // Playback runs on real time here, so the loop polls and the limit of 5 s keeps a stuck device
    // from hanging the test.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(voice)) << "the audio thread moved the voice to its end";
    // Once the test drops its own pointer, the device's is the one that could keep the clip alive.
    // An update with no time passed has to let go of the finished voice, and with it the clip.
    std::weak_ptr<const engine::AudioClip> watch = clip;
    clip.reset();
    device->Update(0);
    EXPECT_TRUE(watch.expired());
}

TEST_F(SdlAudioDeviceTest, FrameUpdatesTakeUpTheOutputOnceItOpens) {
    auto device = OpenWithDriver("dummy");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // WaitUntilOpened is not called here: the frame updates alone have to notice that the output
    // is ready, as they would in a running game.
    while (device->GetState() == engine::SdlAudioDevice::State::Opening &&
           std::chrono::steady_clock::now() < deadline) {
        device->Update(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(device->GetState(), engine::SdlAudioDevice::State::Open);
}

TEST_F(SdlAudioDeviceTest, AnOutputThatCannotOpenIsLoggedAndKeepsPlayStateSilently) {
    // Set up before opening starts, so the failure is captured however early the helper thread
    // reports it.
    engine::LogCapture log;
    auto device = OpenWithDriver("no_such_driver");
    engine::VoiceSettings looping;
    looping.loop = true;
    // Played while the output is still opening: 100 ms each.
    engine::VoiceHandle oneShot = device->Play(Clip(4800), {});
    engine::VoiceHandle loop = device->Play(Clip(4800), looping);
    EXPECT_EQ(device->WaitUntilOpened(), engine::SdlAudioDevice::State::Failed);
    EXPECT_TRUE(log.Contains("the game runs without sound")) << device->FailureReason();
    EXPECT_EQ(log.Count("without sound"), 1);
    // With no output, the times passed to Update move the voices: after 0.05 s the 0.1 s sound
    // still plays, after another 0.06 s, 0.11 s in all, it is over. The looping one goes on.
    device->Update(0.05f);
    EXPECT_TRUE(device->IsPlaying(oneShot));
    device->Update(0.06f);
    EXPECT_FALSE(device->IsPlaying(oneShot)) << "a one-shot ends after its length";
    EXPECT_TRUE(device->IsPlaying(loop));
}

}  // namespace
