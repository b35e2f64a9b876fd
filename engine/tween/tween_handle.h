// A handle to one tween: tells whether it is still alive, kills it, and sets it up with
// chained calls right after it is made:
//
//   Tween::LocalMove(button, target, 0.25f).SetEase(Ease::Linear).OnComplete([this] { ... });
//
// A handle outlives its tween safely: once the tween is complete or killed the handle
// reads as not alive and every call on it does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_timing.h"

namespace engine {

class TweenRunner;
struct TweenState;

class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(TweenRunner* runner, uint32_t index, uint32_t generation)
        : _runner(runner), _index(index), _generation(generation) {}

    // True from creation until the tween completes or is killed.
    bool IsAlive() const;
    explicit operator bool() const { return IsAlive(); }
    // Stops the tween; with `complete` it first takes its end value and reports completion.
    void Kill(bool complete = false);
    // Same as Kill(true).
    void Complete() { Kill(true); }
    // Holds the tween where it is (it stays alive, its clock stands still) and lets it go
    // on from there.
    void Pause();
    void Resume();
    bool IsPaused() const;

    TweenHandle& SetEase(Ease ease);
    // Back eases: overshoot; elastic eases: amplitude and period.
    TweenHandle& SetEase(Ease ease, float overshoot, float period = 0);
    TweenHandle& SetEase(const AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    // Loop count (kInfiniteLoops for endless) and how each loop runs.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the value the tween starts at.
    TweenHandle& SetRelative(bool relative = true);
    // Runs on real time, unaffected by the game's time scale.
    TweenHandle& SetUnscaled(bool unscaled = true);
    // Runs from the given value to the current one instead.
    TweenHandle& From();

    TweenHandle& OnStart(std::function<void()> callback);         // once, when the delay is over
    TweenHandle& OnUpdate(std::function<void()> callback);        // every update after the start
    TweenHandle& OnStepComplete(std::function<void()> callback);  // at the end of each loop
    TweenHandle& OnComplete(std::function<void()> callback);
    // When the tween ends for any reason but the destruction of its target: completion,
    // Kill, or a kill on its target.
    TweenHandle& OnKill(std::function<void()> callback);

    // Seconds since the tween was made (its delay included); 0 for a dead handle.
    float Elapsed() const;
    // Seconds from creation to the end: delay and every loop; negative for endless loops,
    // 0 for a dead handle.
    float TotalDuration() const;
    float Delay() const;
    bool operator==(const TweenHandle& other) const = default;

  private:
    TweenState* Live() const;
    TweenRunner* _runner = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
