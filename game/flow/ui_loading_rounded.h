// UiLoadingRounded: the short transition that covers each scene change. An image grows to
// cover the screen, the scene switch runs while it is covered, and it shrinks away again;
// a backdrop takes every pointer meanwhile so nothing under it is tapped mid-switch. It
// runs on real time, so slow motion or the advert pause never stretch it. The first one
// survives scene loads; a later copy (the main scene loaded again) destroys itself.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween_handle.h"

namespace game {

class UiLoadingRounded : public engine::Behaviour {
  public:
    static inline engine::Ref<UiLoadingRounded> Instance;

    // The values every scene move of the menu uses: covered after 0.5 s, uncovered between
    // 0.7 s and 1.2 s.
    static constexpr float kDelayInOut = 0.2f, kInTime = 0.5f, kOutTime = 0.5f;

    engine::Ref<engine::GameObject> loadingImage;  // grows to cover the screen
    engine::Ref<engine::GameObject> outerLayer;    // the input-blocking backdrop

    void Awake() override;
    void OnDestroy() override;

    // Covers the screen over IN_TIME, runs IN_COMPLETE, waits DELAY_IN_OUT, uncovers over
    // OUT_TIME, runs OUT_COMPLETE. A transition asked for while one runs replaces it: the
    // running one's completions that have not run yet are dropped.
    void StartLoading(std::function<void()> inComplete, std::function<void()> outComplete,
                      float delayInOut, float inTime, float outTime);
    // The screen is covered or being covered or uncovered.
    bool IsRunning() const { return _running; }

    static void Reflect(engine::Reflector<UiLoadingRounded>& r);
    // Both objects must be set: a transition without them would switch scenes in view.
    static void ValidateLinks(const UiLoadingRounded& screen, engine::FieldProblems& problems);

  private:
    void Uncover(std::function<void()> outComplete, float delayInOut, float outTime);
    void Finish();

    engine::TweenHandle _tween;
    bool _running = false;
};

}  // namespace game
