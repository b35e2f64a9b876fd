// SoundManager: the game's named sound effects and the two player switches. When it wakes it
// turns its designer list into one audio source per entry (children named after the
// entries) and plays or stops them by name, optionally after a delay of game time.
//
// The switches are stored inverted: "SoundState" and "HapticState" at 0 (or absent) mean
// on, anything else off (1 is written for off). They are read on the manager's first frame
// and after each toggle; before that first frame CanPlaySound and CanPlayHaptic are false,
// so earlier requests are skipped. Sound off also sets the listener's master volume to 0,
// which silences what already plays.
//
// The source list is static and only grows: sources of a manager whose scene was unloaded
// stay listed and are skipped (their handles read null). Binding a new run clears it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "game/presentation/sound.h"

namespace game {

class SoundManager : public engine::Behaviour {
  public:
    std::vector<Sound> sounds;

    static inline bool CanPlaySound = false;
    static inline bool CanPlayHaptic = false;

    void Awake() override;
    void Start() override;

    // Every source named SOUND (exact, case-sensitive) starts from its beginning after DELAY
    // seconds (0 still waits for the next frame). Nothing without a manager or with sound off.
    static void Play(std::string_view sound, float delay = 0);
    // Every source named SOUND stops after DELAY seconds, on this manager's routines.
    void Stop(std::string_view sound, float delay = 0);
    void StopAllAudios();

    static void CheckSound();
    static void CheckHaptic();
    static int GetSoundState();
    static int GetHapticState();
    // Toggle a switch (only while a manager exists): a stored 0 becomes 1, anything else 0.
    static void SetSoundState();
    static void SetHapticState();
    // The standard button feedback: the "Click" sound and a soft haptic pulse.
    static void ButtonClick();

    static SoundManager* Instance() { return _instance.Get(); }
    static void ResetRunState();

    static void Reflect(engine::Reflector<SoundManager>& r) {
        r.Field("sounds", &SoundManager::sounds)
            .Method("SetSoundState", &SoundManager::SetSoundStateOnThis)
            .Method("SetHapticState", &SoundManager::SetHapticStateOnThis)
            .Method("ButtonClick", &SoundManager::ButtonClickOnThis)
            .Method("StopAllAudios", &SoundManager::StopAllAudios);
    }

  private:
    engine::Routine PlayAudio(engine::Ref<engine::AudioSource> source, float delay);
    engine::Routine StopAudio(engine::Ref<engine::AudioSource> source, float delay);
    // Targets for buttons wired in scene data, which call methods on a component.
    void SetSoundStateOnThis() { SetSoundState(); }
    void SetHapticStateOnThis() { SetHapticState(); }
    void ButtonClickOnThis() { ButtonClick(); }

    static inline engine::Ref<SoundManager> _instance;
    static std::vector<engine::Ref<engine::AudioSource>>& SoundsObjects();
};

}  // namespace game
