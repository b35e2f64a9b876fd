// Game time as components read it. The engine's frame loop owns the values.
#pragma once

namespace engine {

struct Time {
    float deltaTime = 0;  // scaled seconds since the last frame (fixed step inside FixedUpdate)
    float unscaledDeltaTime = 0;   // real seconds since the last frame
    float time = 0;                // scaled seconds since start
    float unscaledTime = 0;        // real seconds since start
    float fixedDeltaTime = 0.02f;  // physics step
    float fixedTime = 0;           // scaled time of the last fixed step
    float timeScale = 1;           // 0 pauses game time; routines in real time keep running
    int frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
