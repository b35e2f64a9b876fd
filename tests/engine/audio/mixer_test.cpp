// The mixer: levels through voice and master volume, stereo placement, pitch, looping,
// priority-based voice stealing, stale handles, and no heap use while mixing.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/allocation/allocation_counter.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::Mixer;
using engine::VoiceHandle;
using engine::VoiceSettings;

// All mixers here run at this rate and clips default to it, so at pitch 1 one clip frame is one
// output frame and the frame counts in the tests can be compared directly.
constexpr int kRate = 48000;

// Builds a flat clip, so every frame mixes to the same value and a test can check a single sample.
// In stereo the right side is negated, which makes swapped or merged sides show up in the output.
AudioClipPtr Constant(float level, int frames, int channels = 1, int rate = kRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "constant";
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<size_t>(frames * channels), level);
    if (channels == 2)
        for (int i = 0; i < frames; ++i)
            clip->samples[static_cast<size_t>(2 * i + 1)] = -level;
    return clip;
}

// Returns interleaved stereo: frame n has its left sample at 2n and its right sample at 2n + 1.
// Mixing also moves the voices on, so a second call continues where the first stopped.
std::vector<float> Render(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, LevelIsClipTimesVolumeTimesMaster) {
    Mixer mixer(kRate);
    mixer.Play(Constant(0.8f, 1000), VoiceSettings{.volume = 0.5f});
    // The master volume is set after Play, so it has to apply to a voice that has already started:
    // 0.8 * 0.5 * 0.5 = 0.2.
    mixer.SetMasterVolume(0.5f);
    std::vector<float> out = Render(mixer, 100);
    EXPECT_NEAR(out[0], 0.2f, 1e-6);
    EXPECT_NEAR(out[1], 0.2f, 1e-6) << "mono plays on both sides";

    mixer.SetMasterVolume(0);
    // Only 200 of the clip's 1000 frames are used by now, so the silence cannot come from the
    // voice having ended.
    out = Render(mixer, 100);
    for (float s : out)
        ASSERT_EQ(s, 0.0f) << "master volume 0 silences what already plays";
}

TEST(Mixer, VoicesAddUpAndStereoKeepsItsSides) {
    Mixer mixer(kRate);
    mixer.Play(Constant(0.25f, 1000), {});
    // The left side adds up to 0.25 + 0.5 = 0.75 and the right side to 0.25 - 0.5 = -0.25.
    mixer.Play(Constant(0.5f, 1000, 2), {});
    std::vector<float> out = Render(mixer, 10);
    EXPECT_NEAR(out[0], 0.75f, 1e-6);
    EXPECT_NEAR(out[1], -0.25f, 1e-6);
}

TEST(Mixer, OutputIsClampedNotWrapped) {
    Mixer mixer(kRate);
    for (int i = 0; i < 4; ++i)
        mixer.Play(Constant(0.9f, 100), {});
    // Four voices at 0.9 sum to 3.6, far past full scale, so the result has to stop at exactly 1.
    std::vector<float> out = Render(mixer, 10);
    EXPECT_EQ(out[0], 1.0f);
}

TEST(Mixer, OneShotEndsAfterItsLengthAndLoopsGoOn) {
    Mixer mixer(kRate);
    VoiceHandle once = mixer.Play(Constant(0.5f, 480), {});
    VoiceHandle looped = mixer.Play(Constant(0.5f, 480), VoiceSettings{.loop = true});
    // One frame short of the end, so the single frame advanced next pins down the exact point
    // where the one-shot stops.
    mixer.Advance(479);
    EXPECT_TRUE(mixer.IsPlaying(once));
    mixer.Advance(1);
    EXPECT_FALSE(mixer.IsPlaying(once));
    // The loop has just finished its first lap and stands at position 0, so whole laps from here
    // must bring it back to 0.
    mixer.Advance(48000);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    engine::VoiceInfo info;
    ASSERT_TRUE(mixer.Describe(looped, &info));
    EXPECT_NEAR(info.position, 0, 1e-6) << "48000 frames is exactly 100 laps of 480";

    // Mixing ends one-shots at the same point as advancing does.
    VoiceHandle mixed = mixer.Play(Constant(0.5f, 480), {});
    // 600 frames reach past the 480-frame clip, so one buffer shows both its last frame and the
    // first one without it.
    std::vector<float> out = Render(mixer, 600);
    EXPECT_FALSE(mixer.IsPlaying(mixed));
    EXPECT_NEAR(out[2 * 479], 1.0f, 1e-6) << "both voices in the last frame of the clip";
    EXPECT_NEAR(out[2 * 480], 0.5f, 1e-6) << "only the loop after it";
}

TEST(Mixer, PitchAndClipRateChangeHowLongItPlays) {
    struct Case {
        const char* what;
        int clipRate;
        float pitch;
        int framesToEnd;
    } cases[] = {
        {"same rate", kRate, 1, 2400},
        {"octave up", kRate, 2, 1200},
        {"half-rate clip", kRate / 2, 1, 4800},
        {"half-rate clip an octave up", kRate / 2, 2, 2400},
    };
    // A clip lasts clipFrames * kRate / clipRate / pitch output frames. At half rate and pitch 2
    // that is 2400 * 2 / 2 = 2400, the same as an unchanged clip.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer(kRate);
        int clipFrames = 2400;
        VoiceHandle voice =
            mixer.Play(Constant(0.5f, clipFrames, 1, c.clipRate), VoiceSettings{.pitch = c.pitch});
        // Two output frames before the end every case still has clip left: at pitch 2, 1198 frames
        // consume 2396 of 2400; at half rate, 4798 consume 2399.
        mixer.Advance(c.framesToEnd - 2);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        mixer.Advance(2);
        EXPECT_FALSE(mixer.IsPlaying(voice));
    }
}

TEST(Mixer, BusyPoolGivesWayByPriority) {
    Mixer mixer(kRate);
    // Handles are kept in the order the voices started, so music[0] is the oldest.
    std::vector<VoiceHandle> music;
    for (int i = 0; i < Mixer::kMaxVoices; ++i)
        music.push_back(mixer.Play(Constant(0.01f, 48000), VoiceSettings{.priority = 200}));
    EXPECT_EQ(mixer.PlayingCount(), Mixer::kMaxVoices);

    // A lower number means more important. With every voice busy, this sound can only start by
    // taking the place of one at 200.
    VoiceHandle important = mixer.Play(Constant(0.01f, 48000), VoiceSettings{.priority = 10});
    EXPECT_TRUE(mixer.IsPlaying(important));
    EXPECT_FALSE(mixer.IsPlaying(music[0])) << "the oldest of the least important gives way";
    EXPECT_TRUE(mixer.IsPlaying(music[1]));

    // Fill the rest with important sounds: a less important newcomer is dropped.
    for (int i = 1; i < Mixer::kMaxVoices; ++i)
        mixer.Play(Constant(0.01f, 48000), VoiceSettings{.priority = 10});
    // One important voice plus the kMaxVoices - 1 just started fill the pool, all at priority 10.
    // A sound at 128 outranks none of them, so it gets an empty handle. The count of exactly 1
    // also shows that the music voices pushed out earlier are not counted as dropped.
    VoiceHandle unimportant = mixer.Play(Constant(0.01f, 48000), VoiceSettings{.priority = 128});
    EXPECT_FALSE(unimportant);
    EXPECT_EQ(mixer.DroppedCount(), 1);
    EXPECT_TRUE(mixer.IsPlaying(important));
}

TEST(Mixer, StaleHandlesDoNothing) {
    Mixer mixer(kRate);
    VoiceHandle first = mixer.Play(Constant(0.5f, 100), {});
    // The stopped voice's slot has to be free again before the next Play, or the two handles would
    // not share an index and the test would prove nothing.
    mixer.Stop(first);
    mixer.Collect();
    VoiceHandle second = mixer.Play(Constant(0.5f, 100), {});
    ASSERT_EQ(first.index, second.index) << "the slot is reused";
    // Both calls go through the old handle, whose index now belongs to the second voice. If either
    // got through, the second voice would stop or render 0 instead of 0.5.
    mixer.Stop(first);
    mixer.SetVolume(first, 0);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_NEAR(Render(mixer, 1)[0], 0.5f, 1e-6);
    // Handles that Play never gave out, whether default or with a made-up index, must simply
    // answer false.
    EXPECT_FALSE(mixer.IsPlaying(VoiceHandle{}));
    EXPECT_FALSE(mixer.IsPlaying(VoiceHandle{999, 1}));
}

TEST(Mixer, BadSettingsAreMadeSafe) {
    Mixer mixer(kRate);
    VoiceHandle voice =
        mixer.Play(Constant(0.5f, 100), VoiceSettings{.volume = 7, .pitch = std::nanf("")});
    engine::VoiceInfo info;
    ASSERT_TRUE(mixer.Describe(voice, &info));
    // Bad settings are corrected and the voice still starts: a volume of 7 comes down to 1 and a
    // NaN pitch becomes 1. A missing or empty clip, in contrast, is refused with an empty handle.
    EXPECT_EQ(info.settings.volume, 1.0f);
    EXPECT_EQ(info.settings.pitch, 1.0f);
    EXPECT_FALSE(mixer.Play(nullptr, {}));
    EXPECT_FALSE(mixer.Play(std::make_shared<AudioClip>(), {})) << "an empty clip plays nothing";
}

TEST(Mixer, FinishedClipsAreReleasedOnTheMainThread) {
    Mixer mixer(kRate);
    AudioClipPtr clip = Constant(0.5f, 100);
    // The weak pointer watches the clip without keeping it alive. Moving the only shared pointer
    // into Play leaves the mixer side as the sole owner, so expiry shows exactly when it lets go.
    std::weak_ptr<const AudioClip> watch = clip;
    mixer.Play(std::move(clip), {});
    // Runs past the end of the 100-frame clip, so the voice is finished but its clip must stay
    // alive until Collect.
    Render(mixer, 200);
    EXPECT_FALSE(watch.expired()) << "the mixing side never drops a clip";
    mixer.Collect();
    EXPECT_TRUE(watch.expired());
}

TEST(Mixer, MixingAndVoiceCallsDoNotAllocate) {
    Mixer mixer(kRate);
    AudioClipPtr loop = Constant(0.1f, 4800);
    AudioClipPtr shot = Constant(0.1f, 480, 2);
    std::vector<float> out(1024);
    mixer.Play(loop, VoiceSettings{.loop = true});
    // The count is taken once the clips, the buffer and the looping voice exist, so only the calls
    // inside the loop are measured.
    long before = cqtest::AllocationCount();
    for (int frame = 0; frame < 200; ++frame) {
        // At pitch 1.5 the 480-frame clip lasts 320 output frames and ends inside the 512-frame
        // Mix. The Stop below therefore also covers a voice that has already finished.
        VoiceHandle voice = mixer.Play(shot, VoiceSettings{.pitch = 1.5f});
        mixer.SetVolume(voice, 0.5f);
        mixer.Mix(out.data(), 512);
        mixer.Advance(300);
        if (frame % 3 == 0)
            mixer.Stop(voice);
        mixer.Collect();
    }
    EXPECT_EQ(cqtest::AllocationCount(), before);
}

}  // namespace
