// The start-up loading screen's bar, caption and actions.
#include "game/flow/ui_loading.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/application_info.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/tween/curve_field.h"
#include "engine/tween/tween.h"
#include "game/data/game_run.h"

namespace game {
namespace {
// Drives a loading pass with tweens and a caption coroutine. Both StartLoading overloads show the
// screen and pass their completion to RunBar, whose tween moves the bar, starts the caption when
// it starts and tidies up when it ends. The overload with two callbacks adds a separate tween of
// half the length for the scene action. Instance is set in Awake and cleared in OnDestroy or by
// the reset hook registered here, so callers must test it for null.
const bool kResetHooked = GameRun::AddResetHook([] { UiLoading::Instance = nullptr; });

constexpr float kCaptionStep = 0.5f;  // s per caption
constexpr const char* kCaptions[] = {"LOADING", "LOADING.", "LOADING..", "LOADING..."};

}  // namespace

void UiLoading::Awake() {
    Instance = this;
    if (engine::Text* version = versionText.Get())
        version->text = "VERSION : " + std::string(engine::Application::Version());
}

void UiLoading::OnDestroy() {
    // Awake takes Instance over without a check, so a newer screen may already hold it; an older
    // one going away must leave that reference alone.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void UiLoading::StartLoading(std::function<void()> onSceneAction,
                             std::function<void()> onCompleteAction) {
    if (engine::GameObject* screen = loadingScreen.Get())
        screen->SetActive(true);
    // A scale tween to the scale it already has: the half-time clock of the scene action.
    engine::Tween::Scale(transform, glm::vec3(1), loadingTime * 0.5f)
        .OnComplete([onSceneAction = std::move(onSceneAction)] {
            if (onSceneAction)
                onSceneAction();
        });
    RunBar(std::move(onCompleteAction));
}

void UiLoading::StartLoading(std::function<void()> onComplete) {
    if (engine::GameObject* screen = loadingScreen.Get())
        screen->SetActive(true);
    RunBar(std::move(onComplete));
}

void UiLoading::RunBar(std::function<void()> onComplete) {
    _loading = true;
    engine::Tween::Float(this, 0, 1, loadingTime,
                         [this](float value) {
                             if (engine::Image* bar = loadingBar.Get())
                                 bar->SetFillAmount(value);
                         })
        .SetEase(animationCurve)
        .OnStart([this] {
            // A caption routine left from an earlier run is stopped first, or two of them would
            // write the same text.
            if (_col)
                StopCoroutine(_col);
            _col = StartCoroutine(Caption());
        })
        .OnComplete([this, onComplete = std::move(onComplete)] {
            _loading = false;
            // Validate asks only for one key, so an edited curve need not end at 1; the full bar
            // is set explicitly.
            if (engine::Image* bar = loadingBar.Get())
                bar->SetFillAmount(1);
            // The completion runs while the screen still covers the view, but IsLoading already
            // answers false inside it.
            if (onComplete)
                onComplete();
            if (engine::GameObject* screen = loadingScreen.Get())
                screen->SetActive(false);
            if (_col) {
                StopCoroutine(_col);
                _col = {};
            }
        });
}

engine::Routine UiLoading::Caption() {
    // The loop has no end of its own; RunBar's completion stops it. Four captions of 0.5 s make a
    // 2 s cycle, about five cycles in the default 10 s.
    for (;;) {
        for (const char* caption : kCaptions) {
            SetCaption(caption);
            co_await engine::Seconds{kCaptionStep};
        }
    }
}

void UiLoading::SetCaption(const char* caption) {
    if (engine::Text* text = loadingText.Get())
        text->text = caption;  // short enough to stay inside the string: no allocation
}

void UiLoading::Reflect(engine::Reflector<UiLoading>& r) {
    r.Field("loadingTime", &UiLoading::loadingTime)
        .Field("loadingBar", &UiLoading::loadingBar)
        .Field("animationCurve", &UiLoading::animationCurve)
        .Field("loadingScreen", &UiLoading::loadingScreen)
        .Field("loadingText", &UiLoading::loadingText)
        .Field("versionText", &UiLoading::versionText)
        .Check(&UiLoading::Validate)
        .CheckLinks(&UiLoading::ValidateLinks);
}

void UiLoading::Validate(const UiLoading& loading, engine::FieldProblems& problems) {
    // NaN fails every comparison, so the test for zero or less would let it through without
    // isfinite.
    if (!std::isfinite(loading.loadingTime) || loading.loadingTime <= 0)
        problems.Add("loadingTime", "the loading needs a duration above zero seconds");
    if (loading.animationCurve.Keys().empty())
        problems.Add("animationCurve", "the bar's curve needs at least one key");
}

// versionText is not asked for, because Awake simply skips the version line when it is unset.
void UiLoading::ValidateLinks(const UiLoading& loading, engine::FieldProblems& problems) {
    if (!loading.loadingScreen)
        problems.Add("loadingScreen", "set the object that covers the screen while loading");
    if (!loading.loadingBar)
        problems.Add("loadingBar", "set the filled image of the loading bar");
    if (!loading.loadingText)
        problems.Add("loadingText", "set the text of the \"LOADING\" caption");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UiLoading)
