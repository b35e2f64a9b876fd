// AudioDevice: where the mixer's sound goes. The system device plays through SDL's audio
// subsystem (mixing on SDL's audio thread); the null device, for headless runs and tests,
// plays nothing but moves every voice on with the frame time and records what was played,
// so a test can check which sounds started, when and how loud.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

enum class AudioDeviceKind { Null, System };

class AudioDevice {
  public:
    static constexpr int kSampleRate = 48000;

    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual const char* Name() const = 0;
    int SampleRate() const { return _mixer.SampleRate(); }

    virtual VoiceHandle Play(AudioClipPtr clip, const VoiceSettings& settings);
    void Stop(VoiceHandle voice);
    void StopAll();
    bool IsPlaying(VoiceHandle voice) const;
    void SetVolume(VoiceHandle voice, float volume);
    void SetPitch(VoiceHandle voice, float pitch);
    bool Describe(VoiceHandle voice, VoiceInfo* out) const;
    int PlayingCount() const;

    void SetMasterVolume(float volume);
    float MasterVolume() const;
    virtual void SetPaused(bool paused) = 0;

    // Main thread, once per frame, with the real seconds since the last frame.
    virtual void Update(float seconds);

  protected:
    explicit AudioDevice(int sampleRate) : _mixer(sampleRate) {}
    // Keeps the audio thread out while the main thread changes voices.
    virtual void Lock() const {}
    virtual void Unlock() const {}
    // Moves the voices on by SECONDS without sound, for a device nothing pulls from.
    void AdvanceSilently(float seconds);

    Mixer _mixer;

  private:
    double _silentCarry = 0;  // fraction of a sample frame left from the last silent advance
    struct Guard {
        explicit Guard(const AudioDevice& d) : device(d) { device.Lock(); }
        ~Guard() { device.Unlock(); }
        const AudioDevice& device;
    };
};

// The device of KIND. The system device opens in the background; one that cannot open
// (no sound card, no driver) logs why and stays silent, keeping play state, so the game
// still runs.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioDeviceKind kind);

}  // namespace engine
