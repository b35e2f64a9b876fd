// The onboarding hints: show and dismiss by name, done-once storage, delayed shows that a
// dismissal cancels, and the images kept from catching touches while a hint is asked for.
// Callers such as the crane hook ask every frame their step is possible, so a request for a
// hint already up or already done returns after the name compare, allocating nothing.
#include "game/modes/on_boarding_controller.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "game/data/game_run.h"

namespace game {
namespace {

// Shows and dismisses named hint overlays and remembers in the player's preferences which are
// done. Show and dismiss requests both go through Handle, which finds the entry by name, compares
// the overlay's state with the request and then acts. A show starts a delayed routine and blocks
// the entry's images at once; a dismissal stops the waiting routines, hides the overlay and makes
// its images touchable again. The shared instance follows the enabled controller and is cleared by
// a hook when the run resets.
const bool kResetHooked = GameRun::AddResetHook([] { OnBoardingController::instance = nullptr; });

constexpr const char* kCaller = "OnBoardingController";

// Asks for the state in the hierarchy, so an overlay switched on under an inactive parent does not
// count as up.
bool OverlayUp(const OnBoardingsContainer& entry) {
    const engine::GameObject* overlay = entry.onboardingObject.Get();
    return overlay != nullptr && overlay->ActiveInHierarchy();
}

}  // namespace

// The preference key and the waiting routines are left out: they are state of the run, not scene
// data.
void OnBoardingsContainer::Reflect(engine::Reflector<OnBoardingsContainer>& r) {
    r.Field("name", &OnBoardingsContainer::name)
        .Field("onboardingObject", &OnBoardingsContainer::onboardingObject)
        .Field("repeat", &OnBoardingsContainer::repeat)
        .Field("onEnableImages", &OnBoardingsContainer::onEnableImages)
        .Field("onEnable", &OnBoardingsContainer::onEnable)
        .Field("onDisableImages", &OnBoardingsContainer::onDisableImages)
        .Field("onDisable", &OnBoardingsContainer::onDisable);
}

void OnBoardingController::Awake() {
    // Built once here so that later checks of the entry need no string work. Renaming an entry
    // afterwards does not change its key.
    for (OnBoardingsContainer& entry : onboardingsContainer)
        entry._prefKey = std::string(kPrefPrefix) + entry.name;
}

// A hint already done never comes up again, also one the scene authors visible (a hint
// that no code shows, such as the garage's first upgrade).
void OnBoardingController::OnEnable() {
    instance = this;
    // Children wake after this component, so their own switch tells what the scene wants.
    for (OnBoardingsContainer& entry : onboardingsContainer) {
        engine::GameObject* overlay = entry.onboardingObject.Get();
        if (overlay != nullptr && overlay->ActiveSelf() && IsDone(entry))
            overlay->SetActive(false);
    }
}

void OnBoardingController::OnDisable() {
    // If another controller has become the instance in the meantime, it must stay registered.
    if (instance.Get() == this)
        instance = nullptr;
    // Routines stop with the object; forget their handles.
    for (OnBoardingsContainer& entry : onboardingsContainer)
        entry._pendingShows.clear();
}

// A request made while this object is inactive is dropped, not kept for later. The delay is in
// seconds.
void OnBoardingController::EnableOnBoarding(const std::string& valueName, float delay) {
    if (gameObject->ActiveInHierarchy())
        Handle(valueName, Request::Show, delay);
}

void OnBoardingController::DisableOnboarding(const std::string& valueName) {
    if (gameObject->ActiveInHierarchy())
        Handle(valueName, Request::Dismiss, 0);
}

// Builds the key from the name given, so it also answers for names that are not in the list.
// Without preferences the answer is false.
bool OnBoardingController::IsOnBoardingComplete(std::string_view value) const {
    engine::PlayerPrefs* prefs = GameRun::Prefs(kCaller);
    return prefs != nullptr && prefs->GetInt(std::string(kPrefPrefix) + std::string(value), 0) != 0;
}

// True as soon as one of the names has its overlay up. A hint still waiting out its delay does not
// count.
bool OnBoardingController::IsOnBoardingActive(const std::vector<std::string>& names) const {
    for (const std::string& name : names) {
        for (const OnBoardingsContainer& entry : onboardingsContainer) {
            if (entry.name == name && OverlayUp(entry))
                return true;
        }
    }
    return false;
}

// The entry that the last matching request was about, or null when there is none. The pointer goes
// into the list, so it must not be kept across changes to the list.
const OnBoardingsContainer* OnBoardingController::Temp() const {
    if (temp < 0 || static_cast<size_t>(temp) >= onboardingsContainer.size())
        return nullptr;
    return &onboardingsContainer[static_cast<size_t>(temp)];
}

int OnBoardingController::PendingShows(std::string_view name) const {
    const engine::RoutineScheduler& routines = GetEngine().Routines();
    for (const OnBoardingsContainer& entry : onboardingsContainer) {
        if (entry.name != name)
            continue;
        // Routines that have finished keep their handles in the list until the next show or
        // cancel, so the running ones are counted instead of taking the list's size.
        return static_cast<int>(std::count_if(
            entry._pendingShows.begin(), entry._pendingShows.end(),
            [&](engine::RoutineHandle handle) { return routines.IsRunning(handle); }));
    }
    return 0;
}

void OnBoardingController::Handle(const std::string& nameOnboarding, Request request, float delay) {
    auto found = std::find_if(
        onboardingsContainer.begin(), onboardingsContainer.end(),
        [&](const OnBoardingsContainer& entry) { return entry.name == nameOnboarding; });
    if (found == onboardingsContainer.end())
        return;
    OnBoardingsContainer& entry = *found;
    // Set before the early returns below, so even a request that changes nothing, such as showing
    // a hint already up, moves temp to its entry.
    temp = static_cast<int>(found - onboardingsContainer.begin());
    engine::GameObject* overlay = entry.onboardingObject.Get();
    if (overlay == nullptr)
        return;
    const bool show = request == Request::Show;
    // Continues only if the overlay has to change. A show with the overlay up ends here, which is
    // what keeps repeated requests cheap; a dismissal with the overlay down has at most waiting
    // shows to cancel.
    if (overlay->ActiveInHierarchy() == show) {
        // Not up yet but asked for: the step is done before its hint came up, so the
        // waiting shows go and the images are given back. The player never saw the hint,
        // so it stays to be shown next time.
        if (!show && !entry._pendingShows.empty()) {
            CancelPendingShows(entry);
            entry.onDisable.Invoke();
            SetTouchable(entry, entry.onDisableImages, true);
        }
        return;
    }
    // Stops shows and dismissals alike. Entries with repeat set are never marked done below, so
    // they normally get past this.
    if (IsDone(entry))
        return;

    // Switches off each entry's overlay, this one's included, for both kinds of request. The other
    // hints are not marked done and their waiting routines are left alone.
    for (OnBoardingsContainer& other : onboardingsContainer) {
        if (engine::GameObject* otherOverlay = other.onboardingObject.Get())
            otherOverlay->SetActive(false);
    }

    if (show) {
        // Drops finished handles first, or the list would grow with each show of a repeating hint.
        std::erase_if(entry._pendingShows, [&](engine::RoutineHandle handle) {
            return !GetEngine().Routines().IsRunning(handle);
        });
        // Requests made before the overlay is up each start a routine of their own: two requests 1
        // s apart with a 3 s delay leave two waiting. That is why an entry holds a list of handles
        // and not just one.
        entry._pendingShows.push_back(StartCoroutine(ShowAfter(entry.onboardingObject, delay)));
        entry.onEnable.Invoke();
        // The images are blocked from the moment of the request, not from when the overlay
        // appears.
        SetTouchable(entry, entry.onEnableImages, false);
        return;
    }
    if (!entry.repeat)
        MarkDone(entry);
    // A second show may still be waiting although the first has already brought the overlay up.
    // Left running, it would bring the hint back after its dismissal.
    CancelPendingShows(entry);
    overlay->SetActive(false);
    entry.onDisable.Invoke();
    // Works on a different list from the one a show blocks, so an image in onEnableImages gets its
    // touches back here only if it is in onDisableImages too.
    SetTouchable(entry, entry.onDisableImages, true);
    // An entry with no images to give back stays the current one after its dismissal.
    if (!entry.onDisableImages.empty())
        temp = -1;
}

bool OnBoardingController::IsDone(OnBoardingsContainer& entry) {
    // Covers an entry whose key Awake has not built, for example one added later from code.
    if (entry._prefKey.empty())
        entry._prefKey = std::string(kPrefPrefix) + entry.name;
    engine::PlayerPrefs* prefs = GameRun::Prefs(kCaller);
    // Without preferences nothing counts as done, so hints can still be shown.
    return prefs != nullptr && prefs->GetInt(entry._prefKey, 0) != 0;
}

// Uses the key as it stands, so IsDone must have run for the entry first; Handle calls it before
// coming here.
void OnBoardingController::MarkDone(OnBoardingsContainer& entry) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs(kCaller))
        prefs->SetInt(entry._prefKey, 1);
}

void OnBoardingController::CancelPendingShows(OnBoardingsContainer& entry) {
    for (engine::RoutineHandle handle : entry._pendingShows)
        StopCoroutine(handle);
    entry._pendingShows.clear();
}

void OnBoardingController::SetTouchable(const OnBoardingsContainer& entry,
                                        const std::vector<engine::Ref<engine::Image>>& images,
                                        bool touchable) {
    for (size_t i = 0; i < images.size(); ++i) {
        engine::Image* image = images[i].Get();
        // A missing image is logged with its index and skipped, so the rest of the list is still
        // switched.
        if (image == nullptr) {
            Debug::LogError(engine::Format(
                "OnBoardingController '{0}': image {1} of the hint \"{2}\" is gone from the scene",
                gameObject->Path(), i, entry.name));
            continue;
        }
        image->raycastTarget = touchable;
        // A button on the image's own object is switched along with it; buttons on parents or
        // children are not looked up.
        if (engine::Button* button = image->gameObject->GetComponent<engine::Button>())
            button->SetEnabled(touchable);
    }
}

// The reference is taken by value because the routine outlives the call: a C++ reference parameter
// could dangle by the time the wait ends.
engine::Routine OnBoardingController::ShowAfter(engine::Ref<engine::GameObject> overlay,
                                                float delay) {
    co_await engine::Seconds{delay};
    // Looked up again after the wait, since the overlay may have been destroyed in the meantime.
    if (engine::GameObject* shown = overlay.Get())
        shown->SetActive(true);
}

void OnBoardingController::Reflect(engine::Reflector<OnBoardingController>& r) {
    r.Field("onboardingsContainer", &OnBoardingController::onboardingsContainer)
        .Check(&OnBoardingController::Validate)
        .CheckLinks(&OnBoardingController::ValidateLinks);
}

void OnBoardingController::Validate(const OnBoardingController& controller,
                                    engine::FieldProblems& problems) {
    // Handle takes the first entry that matches a name, which leaves a later one with the same
    // name out of reach. Empty names are reported separately and not put in the set, so two of
    // them are not also called duplicates.
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < controller.onboardingsContainer.size(); ++i) {
        const OnBoardingsContainer& entry = controller.onboardingsContainer[i];
        const std::string field = engine::Format("onboardingsContainer[{0}].name", i);
        if (entry.name.empty())
            problems.Add(field, "a hint needs the name its callers ask for");
        else if (!seen.insert(entry.name).second)
            problems.Add(field, "\"" + entry.name +
                                    "\" is listed twice; only the first could ever show, so "
                                    "give each hint its own name");
    }
}

// Looks at the references to scene objects, while Validate above needs nothing but the names.
void OnBoardingController::ValidateLinks(const OnBoardingController& controller,
                                         engine::FieldProblems& problems) {
    for (size_t i = 0; i < controller.onboardingsContainer.size(); ++i) {
        const OnBoardingsContainer& entry = controller.onboardingsContainer[i];
        if (!entry.onboardingObject)
            problems.Add(engine::Format("onboardingsContainer[{0}].onboardingObject", i),
                         "names no object; point it at the overlay of \"" + entry.name + "\"");
        // Pairs each list with its field name so one loop serves both and a problem can point at
        // the exact slot, such as onboardingsContainer[2].onEnableImages[0].
        const std::pair<const char*, const std::vector<engine::Ref<engine::Image>>*> lists[] = {
            {"onEnableImages", &entry.onEnableImages}, {"onDisableImages", &entry.onDisableImages}};
        for (const auto& [listName, images] : lists) {
            for (size_t k = 0; k < images->size(); ++k) {
                if (!(*images)[k])
                    problems.Add(
                        engine::Format("onboardingsContainer[{0}].{1}[{2}]", i, listName, k),
                        "names no Image; point it at the widget's image or drop the entry");
            }
        }
    }
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::OnBoardingController)
