// AudioSource: resolves its module once (Awake) and its clip on first play; problems (an
// unknown clip name, a missing file) are logged once per source and the source then stays
// silent instead of failing every frame.
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"

namespace engine {

CQ_REGISTER_COMPONENT(AudioSource)

std::string AudioSource::Describe() const {
    return "AudioSource on '" + (gameObject != nullptr ? gameObject->Name() : std::string()) + "'";
}

void AudioSource::Awake() {
    // A run that set up no audio (tests, tools) gets the null device.
    _audio = &GetEngine().GetOrAddModule<AudioModule>();
    // Out-of-range data is played clamped by the mixer, but said once so it gets fixed.
    if (!(volume >= 0 && volume <= 1))
        Debug::LogError(Describe() + ": volume " + ToText(volume) + " is outside 0..1");
    if (!(pitch > 0 && pitch <= 16))
        Debug::LogError(Describe() + ": pitch " + ToText(pitch) + " must be above 0, at most 16");
    if (priority < Mixer::kMinPriority || priority > Mixer::kMaxPriority)
        Debug::LogError(Describe() + ": priority " + ToText(priority) + " is outside 0..256");
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::ResolveClip() {
    auto report = [this](const std::string& problem) {
        if (problem != _reportedProblem) {
            Debug::LogError(Describe() + ": " + problem);
            _reportedProblem = problem;
        }
        return false;
    };
    if (clip.clip != nullptr)
        return true;
    if (clip.name.empty())
        return report("has no clip to play; set its clip to a sound name");
    std::string error;
    clip.clip = _audio->Clips().Get(clip.name, &error);
    if (clip.clip == nullptr)
        return report(error);
    return true;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning(Describe() +
                          " cannot play: the source is disabled or its object "
                          "is inactive");
        return;
    }
    if (!ResolveClip())
        return;
    AudioDevice& device = _audio->Device();
    device.Stop(_voice);
    _voice = device.Play(clip.clip, VoiceSettings{volume, pitch, loop, priority});
}

void AudioSource::Stop() {
    if (_audio != nullptr && _voice) {
        _audio->Device().Stop(_voice);
        _voice = {};
    }
}

bool AudioSource::IsPlaying() const {
    return _audio != nullptr && _voice && _audio->Device().IsPlaying(_voice);
}

void AudioSource::SetVolume(float value) {
    volume = value;
    if (_audio != nullptr && _voice)
        _audio->Device().SetVolume(_voice, value);
}

void AudioSource::SetPitch(float value) {
    pitch = value;
    if (_audio != nullptr && _voice)
        _audio->Device().SetPitch(_voice, value);
}

}  // namespace engine
