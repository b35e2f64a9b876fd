// Haptics requests to the haptics SDK.
#include "game/presentation/miral_haptic_feed_back.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/sdk/sdk_services.h"
#include "game/data/game_run.h"
#include "game/presentation/sound_manager.h"

namespace game {

namespace {

// Checks the haptics switch, finds the SDK through the current run and forwards the request; with
// no run or no SDK the request is dropped. Pulses keep no state, while the continuous haptic is
// guarded by one static flag that start raises and stop or a run reset lowers.
engine::sdk::Haptics* RunHaptics(const char* caller) {
    engine::Engine* run = GameRun::Require(caller);
    if (run == nullptr)
        return nullptr;
    auto* sdk = run->GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr) {
        Debug::LogError(std::string(caller) +
                        ": the run has no outside SDKs; install engine::sdk::SdkServices at "
                        "start-up");
        return nullptr;
    }
    return &sdk->GetHaptics();
}

const bool kResetHooked = GameRun::AddResetHook(&Miral_HapticFeedBack::ResetRunState);

}  // namespace

void Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset type) {
    if (!SoundManager::CanPlayHaptic)
        return;
    if (engine::sdk::Haptics* haptics = RunHaptics("Miral_HapticFeedBack.GenerateVibration"))
        haptics->Play(type);
}

void Miral_HapticFeedBack::StartContinousHaptic(float intensity) {
    if (continuosHapticStart)
        return;
    if (SoundManager::CanPlayHaptic) {
        if (engine::sdk::Haptics* haptics =
                RunHaptics("Miral_HapticFeedBack.StartContinousHaptic")) {
            engine::sdk::ContinuousHaptic pattern;
            pattern.intensity = intensity;
            pattern.sharpness = kContinuousSharpness;
            // The pattern has a finite length of 100 seconds, so a stop call is what normally ends
            // it. The flag stays up even if it runs out.
            pattern.duration = kContinuousSeconds;
            pattern.fallback = engine::sdk::HapticPreset::SoftImpact;
            haptics->PlayContinuous(pattern);
        }
    }
    continuosHapticStart = true;
}

void Miral_HapticFeedBack::StopContinousHaptic() {
    // The switch is not consulted here, so a haptic begun before haptics were turned off can still
    // be stopped.
    if (engine::sdk::Haptics* haptics = RunHaptics("Miral_HapticFeedBack.StopContinousHaptic"))
        haptics->StopContinuous();
    continuosHapticStart = false;
}

void Miral_HapticFeedBack::ResetRunState() {
    continuosHapticStart = false;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::Miral_HapticFeedBack)
