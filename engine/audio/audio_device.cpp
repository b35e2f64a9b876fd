// The device's voice calls, each made with the audio thread locked out.
#include "engine/audio/audio_device.h"

#include <cmath>

#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"

namespace engine {

// Passes voice and volume calls on to the mixer, each under a Guard that locks the device on
// construction and unlocks it on every return, after the result has been read. The base Lock and
// Unlock do nothing, so a device with an audio thread must override them. AdvanceSilently takes no
// Guard.
VoiceHandle AudioDevice::Play(AudioClipPtr clip, const VoiceSettings& settings) {
    Guard guard(*this);
    return _mixer.Play(std::move(clip), settings);
}

void AudioDevice::Stop(VoiceHandle voice) {
    Guard guard(*this);
    _mixer.Stop(voice);
}

void AudioDevice::StopAll() {
    Guard guard(*this);
    _mixer.StopAll();
}

bool AudioDevice::IsPlaying(VoiceHandle voice) const {
    Guard guard(*this);
    return _mixer.IsPlaying(voice);
}

void AudioDevice::SetVolume(VoiceHandle voice, float volume) {
    Guard guard(*this);
    _mixer.SetVolume(voice, volume);
}

void AudioDevice::SetPitch(VoiceHandle voice, float pitch) {
    Guard guard(*this);
    _mixer.SetPitch(voice, pitch);
}

bool AudioDevice::Describe(VoiceHandle voice, VoiceInfo* out) const {
    Guard guard(*this);
    return _mixer.Describe(voice, out);
}

int AudioDevice::PlayingCount() const {
    Guard guard(*this);
    return _mixer.PlayingCount();
}

void AudioDevice::SetMasterVolume(float volume) {
    Guard guard(*this);
    _mixer.SetMasterVolume(volume);
}

float AudioDevice::MasterVolume() const {
    Guard guard(*this);
    return _mixer.MasterVolume();
}

// Carries the fraction of a frame over, so rounding down never makes voices lag behind. At 48000
// Hz, 0.0167 s is 801.6 frames: 801 now with 0.6 kept, then 802.2, so 802.
void AudioDevice::AdvanceSilently(float seconds) {
    double frames = seconds * static_cast<double>(SampleRate()) + _silentCarry;
    double whole = std::floor(frames);
    _silentCarry = frames - whole;
    _mixer.Advance(static_cast<int>(whole));
}

// The base update ignores the elapsed time.
void AudioDevice::Update(float) {
    Guard guard(*this);
    _mixer.Collect();
}

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioDeviceKind kind) {
    if (kind == AudioDeviceKind::System)
        return SdlAudioDevice::StartOpening();
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
