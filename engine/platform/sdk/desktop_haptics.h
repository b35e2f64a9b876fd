// Haptics on the desktop: every request is logged, and a connected game controller rumbles
// in its place. SDL's game-controller subsystem starts only when haptics are first used
// (its start-up can take long) and never in runs that switch rumble off (headless).
#pragma once

#include "engine/platform/sdk/haptics.h"

struct _SDL_GameController;

namespace engine::sdk {

class DesktopHaptics final : public Haptics {
  public:
    explicit DesktopHaptics(bool controllerRumble) : _controllerRumble(controllerRumble) {}
    ~DesktopHaptics() override;
    DesktopHaptics(const DesktopHaptics&) = delete;
    DesktopHaptics& operator=(const DesktopHaptics&) = delete;

    void Play(HapticPreset preset) override;
    void PlayContinuous(const ContinuousHaptic& pattern) override;
    void StopContinuous() override;

  private:
    // The first connected game controller, opening the subsystem on first use.
    _SDL_GameController* Controller();
    void Rumble(float low, float high, float seconds);

    bool _controllerRumble;
    bool _subsystemTried = false;
    bool _subsystemUp = false;
    _SDL_GameController* _controller = nullptr;
};

}  // namespace engine::sdk
