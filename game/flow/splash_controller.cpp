// The splash: fake progress to one half, the ready signal, then the real load.
#include "game/flow/splash_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/flow/next_scene.h"
#include "kit/analytics/analytics_manager.h"
#include "kit/utils/crash_capture.h"

namespace game {

using Game::Scripts::Analytics::AnalyticsManager;

void SplashController::Start() {
    Kite::SwitchOffExceptionCaptureOnQuit(GetEngine());
    SetFill(0);
    if (!_fakeCol)
        _fakeCol = StartCoroutine(FakeProgress());
}

engine::Routine SplashController::FakeProgress() {
    while (_fill < 0.5f) {
        SetFill(_fill + GetEngine().time.deltaTime);
        co_await engine::Seconds{0.0001f};  // in effect, the next frame
    }
    // The handle is cleared before the signal, so the signal does not stop the routine
    // that is raising it; the routine ends right after.
    _fakeCol = {};
    OnSDKInitialized();
}

void SplashController::OnSDKInitialized() {
    if (_fakeCol) {
        StopCoroutine(_fakeCol);
        _fakeCol = {};
    }
    ready = true;
    AnalyticsManager::TrackDesignEvent("OnSDKInitialized");
    if (!_coroutine)
        _coroutine = StartCoroutine(LoadNextScene());
}

engine::Routine SplashController::LoadNextScene() {
    engine::Engine& run = GetEngine();
    std::string next = NextSceneInBuildOrder(run, "SplashController");
    std::shared_ptr<engine::AsyncOperation> load;
    if (!next.empty())
        load = run.scenes.LoadSceneAsync(next, engine::LoadSceneMode::Single);
    AnalyticsManager::TrackDesignEvent("KiteSplashLoading");
    if (!load)
        co_return;  // the reason is logged; the splash stays
    while (!load->isDone) {
        SetFill(_fill + load->progress * 0.5f);
        co_await engine::NextFrame{};
    }
}

void SplashController::SetFill(float value) {
    _fill = std::clamp(value, 0.0f, 1.0f);
    if (engine::Image* image = _fillImage.Get())
        image->SetFillAmount(_fill);
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::SplashController)
