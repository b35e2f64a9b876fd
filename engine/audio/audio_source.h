// AudioSource: a component that plays one clip. Play starts the clip from its beginning
// (restarting it if it already plays), Stop ends it, IsPlaying tells whether it still
// sounds: a one-shot clip stops by itself after its length. Disabling the source or
// deactivating its object stops it.
//
// Scene data: {"type": "AudioSource", "clip": "engine_loop", "volume": 0.6, "loop": true,
//              "priority": 64, "playOnAwake": true}
#pragma once

#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/mixer.h"
#include "engine/core/behaviour.h"
#include "engine/data/asset_name_check.h"

namespace engine {

class AudioModule;

class AudioSource : public Behaviour {
  public:
    AudioClipRef clip;
    float volume = 1;  // 0..1, times the listener's master volume
    float pitch = 1;   // playback speed; 2 is an octave up
    bool loop = false;
    int priority = 128;  // 0 most important .. 256 least; decides who keeps a voice
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Change the live sound as well as the field.
    void SetVolume(float value);
    void SetPitch(float value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<AudioSource>& r) {
        r.Field("clip", &AudioSource::clip)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("loop", &AudioSource::loop)
            .Field("priority", &AudioSource::priority)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .CheckNames([](const AudioSource& s, const AssetNameCheck& names, FieldProblems& p) {
                p.AddIfAny("clip", names.AudioClip(s.clip.name));
            })
            .Method("Play", &AudioSource::Play)
            .Method("Stop", &AudioSource::Stop);
    }

  private:
    bool ResolveClip();
    std::string Describe() const;

    AudioModule* _audio = nullptr;
    VoiceHandle _voice;
    std::string _reportedProblem;  // logged once, not on every Play
};

}  // namespace engine
