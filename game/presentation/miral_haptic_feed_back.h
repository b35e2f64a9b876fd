// Miral_HapticFeedBack: haptic pulses and the continuous haptic, forwarded to the run's
// haptics SDK (engine::sdk::SdkServices) and honouring the haptics switch
// (SoundManager::CanPlayHaptic).
//
// Once a continuous haptic has been asked for, later start calls do nothing until a stop:
// also when haptics were off and nothing played, so that switching haptics on in between
// does not start one in the middle of a phase.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/platform/sdk/haptics.h"

namespace game {

class Miral_HapticFeedBack : public engine::Behaviour {
  public:
    static constexpr float kContinuousIntensity = 0.2f;
    static constexpr float kContinuousSharpness = 0.2f;
    static constexpr float kContinuousSeconds = 100;

    static inline bool continuosHapticStart = false;

    static void GenerateVibration(engine::sdk::HapticPreset type);
    static void StartContinousHaptic() { StartContinousHaptic(kContinuousIntensity); }
    static void StartContinousHaptic(float intensity);
    static void StopContinousHaptic();

    static void ResetRunState();

    static void Reflect(engine::Reflector<Miral_HapticFeedBack>&) {}
};

}  // namespace game
