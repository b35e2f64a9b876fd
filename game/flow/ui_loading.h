// UiLoading: the start-up loading screen of the main scene. A bar fills over loadingTime
// (eased by animationCurve) under a "LOADING" caption whose dots count up every half second;
// halfway through the scene action runs (the garage backdrop loads under the screen), and
// when the bar is full the completion runs and the screen goes. The version line shows the
// build's version for support reports.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class UiLoading : public engine::Behaviour {
  public:
    static inline engine::Ref<UiLoading> Instance;

    float loadingTime = 10;  // s from an empty to a full bar
    engine::Ref<engine::Image> loadingBar;
    engine::AnimationCurve animationCurve = engine::AnimationCurve::Linear01();
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> versionText;

    void Awake() override;
    void OnDestroy() override;

    // The start-up loading: ON_SCENE_ACTION at half the loading time, ON_COMPLETE_ACTION
    // when the bar is full. Either may be empty.
    void StartLoading(std::function<void()> onSceneAction, std::function<void()> onCompleteAction);
    // The same bar, caption and completion, without a scene action.
    void StartLoading(std::function<void()> onComplete);
    // The bar is filling.
    bool IsLoading() const { return _loading; }

    static void Reflect(engine::Reflector<UiLoading>& r);
    static void Validate(const UiLoading& loading, engine::FieldProblems& problems);
    static void ValidateLinks(const UiLoading& loading, engine::FieldProblems& problems);

  private:
    void RunBar(std::function<void()> onComplete);
    engine::Routine Caption();
    void SetCaption(const char* caption);

    engine::RoutineHandle _col;
    bool _loading = false;
};

}  // namespace game
