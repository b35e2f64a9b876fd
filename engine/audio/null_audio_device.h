// NullAudioDevice: plays nothing, keeps play state. Every frame moves the voices on by the
// frame's seconds, so a one-shot sound stops by itself after its length and a looping one
// keeps going; each Play is recorded (clip, time, volume) in a ring of recent plays.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

struct PlayRecord {
    AudioClipPtr clip;
    double time = 0;  // device clock (seconds advanced so far) when it started
    VoiceSettings settings;
    float effectiveVolume = 0;  // volume times the master volume at the start
    VoiceHandle voice;          // empty when every voice was busy with more important sounds
};

class NullAudioDevice : public AudioDevice {
  public:
    static constexpr size_t kHistorySize = 256;

    NullAudioDevice() : AudioDevice(kSampleRate) {}

    const char* Name() const override { return "null"; }
    VoiceHandle Play(AudioClipPtr clip, const VoiceSettings& settings) override;
    void SetPaused(bool paused) override { _paused = paused; }
    void Update(float seconds) override;

    double Clock() const { return _clock; }
    // The most recent plays, oldest first (at most kHistorySize). For tests; allocates.
    std::vector<PlayRecord> History() const;
    size_t PlayCount() const { return _playCount; }
    void ClearHistory();

    // Mixes FRAMES of what is playing now into OUT without moving on, for level checks.
    // OUT holds 2 * FRAMES floats.
    void Peek(float* out, int frames) const;

  private:
    std::array<PlayRecord, kHistorySize> _history;
    size_t _playCount = 0;
    double _clock = 0;
    bool _paused = false;
};

}  // namespace engine
