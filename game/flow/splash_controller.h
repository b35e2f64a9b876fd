// SplashController: the first scene's loading bar. The bar fills to one half by itself
// (a fake progress of one frame's duration per frame), then raises the ready signal, which
// reports "OnSDKInitialized" and starts loading the next scene in build order in place of
// the splash ("KiteSplashLoading"); while that load runs, each frame adds half its progress
// to the bar, which therefore may be full before the load is done.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

class SplashController : public engine::Behaviour {
  public:
    bool ready = false;  // the ready signal has been handled

    void Start() override;
    // The bar's fill, 0..1.
    float Fill() const { return _fill; }

    static void Reflect(engine::Reflector<SplashController>& r) {
        r.Field("_fillImage", &SplashController::_fillImage)
            .Field("ready", &SplashController::ready);
    }

  private:
    engine::Routine FakeProgress();
    engine::Routine LoadNextScene();
    void OnSDKInitialized();
    void SetFill(float value);

    engine::RoutineHandle _coroutine;
    engine::RoutineHandle _fakeCol;
    engine::Ref<engine::Image> _fillImage;
    float _fill = 0;  // what the bar shows; kept here so the bar works without an image too
};

}  // namespace game
