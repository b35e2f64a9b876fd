// OnBoardingController: the onboarding hints of a scene. A table of named overlays ("press
// Pick now", "drag the rope end onto a hook"); the truck, the crane, the HUD and the level
// controller ask for a hint by name when its step becomes possible and dismiss it when the
// player has done it. Showing one hint hides every other. A hint dismissed while visible is
// done for good (stored under "OnBoarding->" + name) unless it repeats. While a hint is
// asked for, chosen images stop catching touches, so the finger goes where the hint points.
//
// A dismissal also cancels the hint's shows still waiting for their delay: a step done
// before its hint came up must not leave the hint up afterwards. Such a hint was never seen,
// so it is not marked done.
//
// Callers reach it through `instance` and skip the step when a scene has none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

// One hint of the table.
struct OnBoardingsContainer {
    std::string name;
    engine::Ref<engine::GameObject> onboardingObject;        // the overlay, authored hidden
    bool repeat = false;                                     // dismissing does not mark it done
    std::vector<engine::Ref<engine::Image>> onEnableImages;  // untouchable while asked for
    engine::Event<> onEnable;
    std::vector<engine::Ref<engine::Image>> onDisableImages;  // touchable again at dismissal
    engine::Event<> onDisable;

    // Run state, not scene data: the store key (made once) and the delayed shows waiting.
    std::string _prefKey;
    std::vector<engine::RoutineHandle> _pendingShows;

    static void Reflect(engine::Reflector<OnBoardingsContainer>& r);
};

class OnBoardingController : public engine::Behaviour {
  public:
    static constexpr std::string_view kPrefPrefix = "OnBoarding->";

    static inline engine::Ref<OnBoardingController> instance;

    std::vector<OnBoardingsContainer> onboardingsContainer;
    // The entry handled last (an index into onboardingsContainer), -1 for none.
    int temp = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the hint VALUENAME after DELAY seconds of game time, if this object is active.
    void EnableOnBoarding(const std::string& valueName, float delay);
    void EnableOnBoarding(const std::string& valueName) { EnableOnBoarding(valueName, 0); }
    // Dismisses the hint VALUENAME, if this object is active.
    void DisableOnboarding(const std::string& valueName);

    // The hint VALUE is done (its stored flag is not 0).
    bool IsOnBoardingComplete(std::string_view value) const;
    // Any of NAMES is an entry whose overlay is up.
    bool IsOnBoardingActive(const std::vector<std::string>& names) const;

    // The entry handled last, or nullptr.
    const OnBoardingsContainer* Temp() const;
    // Shows of NAME waiting for their delay.
    int PendingShows(std::string_view name) const;

    static void Reflect(engine::Reflector<OnBoardingController>& r);
    static void Validate(const OnBoardingController& controller, engine::FieldProblems& problems);
    static void ValidateLinks(const OnBoardingController& controller,
                              engine::FieldProblems& problems);

  private:
    enum class Request : uint8_t { Show, Dismiss };

    void Handle(const std::string& nameOnboarding, Request request, float delay);
    bool IsDone(OnBoardingsContainer& entry);
    void MarkDone(OnBoardingsContainer& entry);
    void CancelPendingShows(OnBoardingsContainer& entry);
    void SetTouchable(const OnBoardingsContainer& entry,
                      const std::vector<engine::Ref<engine::Image>>& images, bool touchable);
    engine::Routine ShowAfter(engine::Ref<engine::GameObject> overlay, float delay);
};

}  // namespace game
