// The named sounds and the sound and haptics switches.
#include "game/presentation/sound_manager.h"

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {

namespace {

// The players' saved choices are stored under these names. Changing one makes the old choice read
// as absent, which means on.
constexpr const char* kSoundStateKey = "SoundState";
constexpr const char* kHapticStateKey = "HapticState";

// Without a preference store the answer is 0, the same as for an absent key, so the switch counts
// as on.
int ReadSwitch(const char* key, const char* caller) {
    engine::PlayerPrefs* prefs = GameRun::Prefs(caller);
    return prefs != nullptr ? prefs->GetInt(key, 0) : 0;
}

// 0 (on) becomes 1 (off); anything else, 1 or a stray value, becomes 0 (on).
void ToggleSwitch(const char* key, const char* caller) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(caller))
        prefs->SetInt(key, prefs->GetInt(key, 0) == 0 ? 1 : 0);
}

const bool kResetHooked = GameRun::AddResetHook(&SoundManager::ResetRunState);

}  // namespace

// A function-local static is built on first use, so the list is ready whatever order the files'
// statics are set up in.
std::vector<engine::Ref<engine::AudioSource>>& SoundManager::SoundsObjects() {
    static std::vector<engine::Ref<engine::AudioSource>> sources;
    return sources;
}

// The latest manager to wake takes over _instance. The list is shared, so Play also reaches living
// sources that an earlier manager added under the same name.
void SoundManager::Awake() {
    _instance = this;
    for (const Sound& sound : sounds) {
        // Play and Stop find a source by its object's name, so renaming this child at run time
        // would make the sound unreachable.
        engine::GameObject* holder = GetEngine().CreateGameObject(sound.name, transform);
        auto* source = holder->AddComponent<engine::AudioSource>();
        source->clip = sound.clip;
        source->volume = sound.volume;
        source->loop = sound.loop;
        source->priority = sound.priority;
        SoundsObjects().emplace_back(source);
    }
}

void SoundManager::Start() {
    CheckHaptic();
    CheckSound();
}

// The switch is tested when the sound is asked for, not when the delay ends. If sound is turned
// off in between, the source still starts, but at master volume 0.
void SoundManager::Play(std::string_view sound, float delay) {
    SoundManager* manager = _instance.Get();
    if (manager == nullptr || !CanPlaySound)
        return;
    for (const engine::Ref<engine::AudioSource>& source : SoundsObjects()) {
        if (source && source->gameObject->Name() == sound)
            manager->StartCoroutine(manager->PlayAudio(source, delay));
    }
}

void SoundManager::Stop(std::string_view sound, float delay) {
    // With sound off nothing plays audibly anyway: the master volume is 0.
    if (!CanPlaySound)
        return;
    for (const engine::Ref<engine::AudioSource>& source : SoundsObjects()) {
        if (source && source->gameObject->Name() == sound)
            StartCoroutine(StopAudio(source, delay));
    }
}

// Works at once and whatever the switch says. It does not cancel a PlayAudio still waiting out its
// delay.
void SoundManager::StopAllAudios() {
    for (const engine::Ref<engine::AudioSource>& source : SoundsObjects()) {
        if (source)
            source->Stop();
    }
}

// The handle is taken by value because the routine outlives the caller's loop, and a reference
// into the list could dangle once the list grows or is cleared. It is tested after the wait, since
// the source may have been destroyed meanwhile.
engine::Routine SoundManager::PlayAudio(engine::Ref<engine::AudioSource> source, float delay) {
    co_await engine::Seconds{delay};
    if (source)
        source->Play();
}

engine::Routine SoundManager::StopAudio(engine::Ref<engine::AudioSource> source, float delay) {
    co_await engine::Seconds{delay};
    if (source)
        source->Stop();
}

void SoundManager::CheckSound() {
    // Set before the run is looked up, so the flag follows the stored switch even when the volume
    // cannot be changed.
    CanPlaySound = GetSoundState() == 0;
    engine::Engine* run = GameRun::Require("SoundManager.CheckSound");
    if (run == nullptr)
        return;
    if (auto* audio = run->GetModule<engine::AudioModule>())
        audio->SetMasterVolume(CanPlaySound ? 1.0f : 0.0f);
    else
        Debug::LogError(
            "SoundManager.CheckSound: the run has no audio module; add "
            "engine::AudioModule at start-up");
}

void SoundManager::CheckHaptic() {
    CanPlayHaptic = GetHapticState() == 0;
}

int SoundManager::GetSoundState() {
    return ReadSwitch(kSoundStateKey, "SoundManager.GetSoundState");
}

int SoundManager::GetHapticState() {
    return ReadSwitch(kHapticStateKey, "SoundManager.GetHapticState");
}

void SoundManager::SetSoundState() {
    if (!_instance)
        return;
    // The store changes first and CheckSound reads it back, so the flag and the volume come from
    // what is stored.
    ToggleSwitch(kSoundStateKey, "SoundManager.SetSoundState");
    CheckSound();
}

void SoundManager::SetHapticState() {
    if (!_instance)
        return;
    ToggleSwitch(kHapticStateKey, "SoundManager.SetHapticState");
    CheckHaptic();
}

void SoundManager::ButtonClick() {
    if (!_instance)
        return;
    Play("Click", 0);
    // Play drops the click when sound is off, but the pulse is still requested, so a muted game
    // keeps its haptic feedback.
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::SoftImpact);
}

// Returns the statics to their state before the first Awake. The flags stay false until the next
// manager's Start, so Play does nothing until then. Clearing the list drops handles only; it
// destroys no source.
void SoundManager::ResetRunState() {
    _instance = nullptr;
    CanPlaySound = false;
    CanPlayHaptic = false;
    SoundsObjects().clear();
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::SoundManager)
