// Mixer: a fixed pool of voices, each playing one clip at its own volume, pitch and loop
// setting, summed into a stereo float stream. Nothing here allocates after construction,
// so mixing costs no heap traffic per frame or per audio callback.
//
// Threading: the real device mixes on SDL's audio thread and calls everything else on the
// main thread with the device locked. The audio thread only moves play positions and marks
// voices finished; the main thread alone takes and releases clip references (Collect), so
// a clip is never freed on the audio thread.
//
// Priority works as on mobile engines: 0 is the most important, 256 the least; when every
// voice is busy a new sound takes over the least important playing voice, provided that
// one is not more important than the newcomer.
#pragma once

#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

struct VoiceHandle {
    uint32_t index = 0;       // 0 is no voice
    uint32_t generation = 0;  // guards against a handle outliving its sound
    explicit operator bool() const { return index != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;  // playback speed; 2 is an octave up
    bool loop = false;
    int priority = 128;
};

// A voice as seen from outside, for tests and debugging.
struct VoiceInfo {
    const AudioClip* clip = nullptr;
    VoiceSettings settings;
    float position = 0;         // seconds into the clip
    float effectiveVolume = 0;  // volume times the master volume
};

class Mixer {
  public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kMinPriority = 0;
    static constexpr int kMaxPriority = 256;

    explicit Mixer(int sampleRate);

    int SampleRate() const { return _sampleRate; }

    // Starts CLIP from its beginning. Returns no voice when every voice is busy with more
    // important sounds.
    VoiceHandle Play(AudioClipPtr clip, const VoiceSettings& settings);
    void Stop(VoiceHandle voice);
    void StopAll();
    bool IsPlaying(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    // False when the voice has ended.
    bool Describe(VoiceHandle voice, VoiceInfo* out) const;

    void SetMasterVolume(float volume) { _masterVolume = volume; }
    float MasterVolume() const { return _masterVolume; }
    int PlayingCount() const;
    int DroppedCount() const { return _dropped; }

    // Audio thread (or the null device): add FRAMES stereo frames of every playing voice
    // into OUT (interleaved left, right; overwritten, not accumulated) and move on.
    void Mix(float* out, int frames);
    // Moves every playing voice on by FRAMES without producing sound.
    void Advance(int frames);

    // Main thread: releases the clips of voices that have finished.
    void Collect();

  private:
    enum class State : uint8_t { Free, Playing, Finished };
    struct Voice {
        AudioClipPtr clip;  // main thread only
        const float* samples = nullptr;
        uint64_t frames = 0;
        int channels = 1;
        uint64_t position = 0;  // 32.32 fixed point, in clip frames
        uint64_t step = 0;      // clip frames per output frame, 32.32
        VoiceSettings settings;
        uint32_t generation = 1;
        uint64_t order = 0;  // when it started, to steal the oldest of equals
        State state = State::Free;
    };

    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    int PickVoice(int priority);
    uint64_t StepFor(const Voice& voice) const;
    // Moves VOICE on by one output frame; false once a one-shot voice has ended.
    static bool Move(Voice& voice);

    int _sampleRate;
    float _masterVolume = 1;
    uint64_t _started = 0;
    int _dropped = 0;
    std::array<Voice, kMaxVoices> _voices;
};

}  // namespace engine
