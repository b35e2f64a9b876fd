// The transition screen's cover, switch and uncover.
#include "game/flow/ui_loading_rounded.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_of.h"
#include "engine/tween/tween.h"
#include "game/data/game_run.h"

namespace game {
namespace {
// Runs a transition as two chained scale tweens sharing one handle, _tween. StartLoading grows the
// image from nothing, its completion runs the switch and calls Uncover, and Uncover shrinks the
// image and ends in Finish, which hides both objects. Because a callback may itself call
// StartLoading, each completion compares _tween before and after the callback and goes on only if
// it is unchanged.
const bool kResetHooked = GameRun::AddResetHook([] { UiLoadingRounded::Instance = nullptr; });
}  // namespace

void UiLoadingRounded::Awake() {
    if (UiLoadingRounded* first = Instance.Get(); first != nullptr && first != this) {
        GetEngine().Destroy(gameObject);
        return;
    }
    Instance = this;
    GetEngine().DontDestroyOnLoad(gameObject);
}

void UiLoadingRounded::OnDestroy() {
    // A copy turned away in Awake never held Instance, so its removal must not clear the
    // survivor's reference.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void UiLoadingRounded::StartLoading(std::function<void()> inComplete,
                                    std::function<void()> outComplete, float delayInOut,
                                    float inTime, float outTime) {
    engine::GameObject* image = loadingImage.Get();
    engine::GameObject* layer = outerLayer.Get();
    if (image == nullptr || layer == nullptr) {
        Debug::LogError(
            "UiLoadingRounded.StartLoading: loadingImage and outerLayer must both be set in "
            "the scene; the switch runs without a transition");
        // Both callbacks still run, at once and in their usual order, so the caller's scene switch
        // is not lost.
        if (inComplete)
            inComplete();
        if (outComplete)
            outComplete();
        return;
    }
    // The old tween must go before the scale is reset, or two tweens would drive the same
    // transform.
    _tween.Kill();
    _running = true;
    layer->SetActive(true);
    image->SetActive(true);
    image->transform->SetLocalScale(glm::vec3(0));
    _tween = engine::Tween::Scale(image->transform, glm::vec3(1), inTime)
                 .SetEase(engine::Ease::Linear)
                 .SetUnscaled()
                 .OnComplete([this, inComplete = std::move(inComplete),
                              outComplete = std::move(outComplete), delayInOut, outTime] {
                     // The switch may start another transition; this one then ends here.
                     const engine::TweenHandle covering = _tween;
                     if (inComplete)
                         inComplete();
                     // Uncovering after a replacement would overwrite the new handle and shrink
                     // the image that the new transition is growing.
                     if (_tween == covering)
                         Uncover(outComplete, delayInOut, outTime);
                 });
}

void UiLoadingRounded::Uncover(std::function<void()> outComplete, float delayInOut, float outTime) {
    engine::GameObject* image = loadingImage.Get();
    // If the image is gone after the switch, Finish still hides the backdrop, so input does not
    // stay blocked.
    if (image == nullptr) {
        Finish();
        return;
    }
    // The delay is part of the tween, so a new StartLoading during the wait cancels the wait and
    // the shrinking together.
    _tween = engine::Tween::Scale(image->transform, glm::vec3(0), outTime)
                 .SetEase(engine::Ease::Linear)
                 .SetDelay(delayInOut)
                 .SetUnscaled()
                 .OnComplete([this, outComplete = std::move(outComplete)] {
                     const engine::TweenHandle uncovering = _tween;
                     if (outComplete)
                         outComplete();
                     // Finish would hide the objects of a transition that outComplete has just
                     // started and mark it as not running.
                     if (_tween == uncovering)
                         Finish();
                 });
}

void UiLoadingRounded::Finish() {
    _running = false;
    if (engine::GameObject* layer = outerLayer.Get())
        layer->SetActive(false);
    if (engine::GameObject* image = loadingImage.Get())
        image->SetActive(false);
}

void UiLoadingRounded::Reflect(engine::Reflector<UiLoadingRounded>& r) {
    r.Field("loadingImage", &UiLoadingRounded::loadingImage)
        .Field("outerLayer", &UiLoadingRounded::outerLayer)
        .CheckLinks(&UiLoadingRounded::ValidateLinks);
}

void UiLoadingRounded::ValidateLinks(const UiLoadingRounded& screen,
                                     engine::FieldProblems& problems) {
    if (!screen.loadingImage)
        problems.Add("loadingImage", "set the image that grows to cover the screen");
    if (!screen.outerLayer)
        problems.Add("outerLayer", "set the backdrop that blocks input during the transition");
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::UiLoadingRounded)
