// Desktop haptics: log lines and game-controller rumble through SDL.
#include "engine/platform/sdk/desktop_haptics.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine::sdk {

namespace {
// Turns haptic requests into log lines and, when a game controller can be used, rumble. Play looks
// up a preset's two motor strengths and length, PlayContinuous passes intensity and sharpness as
// those strengths, and both end in Rumble, which asks Controller for a pad on every call. The open
// pad is kept in _controller; StopContinuous and the destructor read that field directly, so
// neither starts SDL.
struct PulseShape {
    float low, high, seconds;  // motor strengths 0..1 and length
};
PulseShape ShapeOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Success:
            return {0.4f, 0.8f, 0.12f};
        case HapticPreset::Warning:
            return {0.7f, 0.6f, 0.18f};
        case HapticPreset::Failure:
            return {1.0f, 0.4f, 0.3f};
        case HapticPreset::SoftImpact:
            break;
    }
    // Reached by SoftImpact and by a value outside the enumeration, so there is always a shape to
    // play.
    return {0.25f, 0.5f, 0.04f};
}
}  // namespace

DesktopHaptics::~DesktopHaptics() {
    // The pad must be closed while its subsystem is still running, hence this order.
    if (_controller != nullptr)
        SDL_GameControllerClose(_controller);
    if (_subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::Play(HapticPreset preset) {
    Debug::Log(std::string("[Haptics] pulse ") + NameOf(preset));
    PulseShape shape = ShapeOf(preset);
    Rumble(shape.low, shape.high, shape.seconds);
}

void DesktopHaptics::PlayContinuous(const ContinuousHaptic& pattern) {
    Debug::LogFormat("[Haptics] continuous intensity {0} sharpness {1} for {2} s (fallback {3})",
                     pattern.intensity, pattern.sharpness, pattern.duration,
                     NameOf(pattern.fallback));
    Rumble(pattern.intensity, pattern.sharpness, pattern.duration);
}

void DesktopHaptics::StopContinuous() {
    Debug::Log("[Haptics] stop continuous");
    // Zero strengths end whatever rumble is running, a preset's pulse included.
    if (_controller != nullptr)
        SDL_GameControllerRumble(_controller, 0, 0, 0);
}

_SDL_GameController* DesktopHaptics::Controller() {
    if (!_controllerRumble)
        return nullptr;
    if (!_subsystemTried) {
        // Set before the attempt, so a failed start is warned about once and not retried.
        _subsystemTried = true;
        _subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!_subsystemUp)
            Debug::LogWarning(std::string("[Haptics] no game-controller support: ") +
                              SDL_GetError());
    }
    if (!_subsystemUp)
        return nullptr;
    if (_controller != nullptr && SDL_GameControllerGetAttached(_controller))
        return _controller;
    // An unplugged pad is released first; the scan below then takes the first one that opens, or
    // leaves null so the next call scans again.
    if (_controller != nullptr) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) && (_controller = SDL_GameControllerOpen(i)) != nullptr)
            break;
    }
    return _controller;
}

void DesktopHaptics::Rumble(float low, float high, float seconds) {
    _SDL_GameController* controller = Controller();
    if (controller == nullptr)
        return;
    // Clamping comes before the cast because converting an out-of-range float to an integer is
    // undefined; 0.5 gives 32767.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535); };
    auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 3600.0f) * 1000);
    SDL_GameControllerRumble(controller, strength(low), strength(high), ms);
}

}  // namespace engine::sdk
