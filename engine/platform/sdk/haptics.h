// The haptics library: preset pulses and a continuous pattern with intensity and sharpness.
// Stand-ins: DesktopHaptics (logs, rumbles a game controller), TestHaptics (records).
#pragma once

namespace engine::sdk {

enum class HapticPreset { SoftImpact, Success, Warning, Failure };

const char* NameOf(HapticPreset preset);

struct ContinuousHaptic {
    float intensity = 0.2f;                            // 0..1
    float sharpness = 0.2f;                            // 0..1
    float duration = 100;                              // seconds
    HapticPreset fallback = HapticPreset::SoftImpact;  // for devices without continuous support
};

class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    virtual void PlayContinuous(const ContinuousHaptic& pattern) = 0;
    // Stops the continuous pattern (and any rumble it started).
    virtual void StopContinuous() = 0;
};

}  // namespace engine::sdk
