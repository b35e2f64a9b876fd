// Game time as components read it. The engine's frame loop owns the values.
#pragma once

namespace engine {

struct Time {
    float deltaTime = 0;  // scaled seconds since the last frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;  // real seconds since the last frame
    float time = 0;               // scaled seconds since start
    float unscaledTime = 0;       // real seconds since start
    // The physics step at normal speed: the setting.
    float fixedStep = 0.02f;
    // The step in force, in game seconds. Slow motion shortens it with the time scale (down
    // to kMinFixedStepScale of fixedStep) so a slowed world still steps as often per real
    // second as a normal one; faster than normal keeps fixedStep and steps more often. The
    // engine sets it every frame; read it, change fixedStep.
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;  // scaled time of the last fixed step
    float timeScale = 1;  // 0 pauses game time; routines in real time keep running
    int frameCount = 0;
    bool inFixedStep = false;

    static constexpr float kMinFixedStepScale = 0.1f;
};

}  // namespace engine
