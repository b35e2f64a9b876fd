// The tween runner: the engine module that owns every tween and advances them once a
// frame, after Update, routines and delayed calls. Tweens started later in the frame (in
// tween callbacks or LateUpdate) get a first, zero-length update after LateUpdate, so a
// zero-length tween always has its end value by the end of the frame.
//
// Tweens live in fixed-size chunks that never move, so callbacks may start or kill tweens
// while the runner walks them; dead tweens are swept after each pass. Nothing allocates
// per frame once the pool has grown to its working size.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/tween/tween_state.h"

namespace engine {

class Engine;
class Object;
class TweenHandle;

class TweenRunner final : public EngineModule {
  public:
    TweenRunner();
    ~TweenRunner() override;

    // This engine's runner, added on first use.
    static TweenRunner& Of(Engine& engine);

    // Takes a filled-in tween; it starts with the next update pass.
    TweenHandle Add(TweenState&& state);

    // The tween behind a handle while its slot still holds it (alive or not).
    TweenState* Find(uint32_t index, uint32_t generation);
    bool IsAlive(uint32_t index, uint32_t generation);
    // Stops a tween: with `complete`, it first jumps to its end value and reports
    // completion. OnKill runs either way. Returns false when it was not alive.
    bool Kill(uint32_t index, uint32_t generation, bool complete);
    // Kills every tween on OBJECT (a transform's tweens also count as its object's, and the
    // other way round). Returns how many were killed.
    int KillTweensOf(const Object& object, bool complete);
    int CountTweensOf(const Object& object) const;
    void KillAll();
    int AliveCount() const { return _alive; }

    void OnUpdate() override;
    void OnLateUpdate() override;

  private:
    static constexpr int kChunkSize = 256;
    using Chunk = std::array<TweenState, kChunkSize>;

    TweenState& Slot(uint32_t index) { return (*_chunks[index / kChunkSize])[index % kChunkSize]; }
    const TweenState& Slot(uint32_t index) const {
        return (*_chunks[index / kChunkSize])[index % kChunkSize];
    }
    void Advance(float scaledDt, float unscaledDt, bool firstUpdatesOnly);
    void Step(TweenState& tween);
    void Begin(TweenState& tween);
    void Apply(TweenState& tween, float eased, float linear, int loop);
    void Finish(TweenState& tween, bool complete);
    void Sweep();
    bool Targets(const TweenState& tween, const Object& object) const;

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;  // swept slots, reused first
    uint32_t _used = 0;           // slots ever handed out
    int _alive = 0;
    int _dead = 0;  // dead tweens waiting for the sweep
};

}  // namespace engine
