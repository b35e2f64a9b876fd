// The next-truck progress panel: its data checks, what it shows, the bar step with the
// unlock celebration, and the new-truck pop-up with its claim.
#include "game/economy/new_item_unlocked.h"

#include "engine/core/type_of.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/prefs/prefs_transaction.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/data/game_run.h"
#include "game/data/truck_type.h"
#include "game/economy/garage_controller.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {

// Fills a bar by one step per completed mission and unlocks the next truck when the bar is full.
// Init prepares a showing, MoveBar stores the step and then animates it, Celebrate follows a
// stored unlock, and EndSequence hands control back through the callback given to Init.
// ShowUnlockItemPanel comes last and reads the static flag that StoreUnlock raises and Init
// clears. ReadStanding turns the stored counts into checked numbers for both the animated and the
// display-only form.
CQ_REGISTER_COMPONENT(NewItemUnlocked)

namespace {

// The flag is static and outlives any one panel, so a reset hook, registered during static
// initialisation, clears it along with the run's other state.
const bool kResetHooked =
    GameRun::AddResetHook([] { NewItemUnlocked::_isNewItemUnlocked = false; });

const glm::vec4 kWhite{1, 1, 1, 1};

// The helpers below skip a link that is unset or whose object is gone, so optional decorations
// need no checks at the call sites.
void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (engine::GameObject* o = object.Get())
        o->SetActive(value);
}

void ShowImage(const engine::Ref<engine::Image>& image, bool value) {
    if (engine::Image* i = image.Get())
        i->gameObject->SetActive(value);
}

void SetIcon(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (engine::Image* i = image.Get())
        i->SetSprite(sprite);
}

void Tint(const engine::Ref<engine::Image>& image, const glm::vec4& colour) {
    if (engine::Image* i = image.Get())
        i->color = colour;
}

void RequireSet(bool set, const char* field, const char* why, engine::FieldProblems& problems) {
    if (!set)
        problems.Add(field, std::string("must name ") + why);
}

}  // namespace

void NewItemUnlocked::Reflect(engine::Reflector<NewItemUnlocked>& r) {
    r.Field("progress", &NewItemUnlocked::progress)
        .Field("unlockNextItemOnLevel", &NewItemUnlocked::unlockNextItemOnLevel)
        .Field("newObjectUnlockedPanel", &NewItemUnlocked::newObjectUnlockedPanel)
        .Field("_claimButton", &NewItemUnlocked::_claimButton)
        .Field("_progressText", &NewItemUnlocked::_progressText)
        .Field("_questionMark", &NewItemUnlocked::_questionMark)
        .Field("_newUnlockMark", &NewItemUnlocked::_newUnlockMark)
        .Field("_rays", &NewItemUnlocked::_rays)
        .Field("_maxText", &NewItemUnlocked::_maxText)
        .Field("_fillDuration", &NewItemUnlocked::_fillDuration)
        .Field("_fillDelay", &NewItemUnlocked::_fillDelay)
        .Field("fillImage", &NewItemUnlocked::fillImage)
        .Field("currentItemImage", &NewItemUnlocked::currentItemImage)
        .Field("newItemImage", &NewItemUnlocked::newItemImage)
        .Field("newItemImageOnComplete", &NewItemUnlocked::newItemImageOnComplete)
        .Field("_lockColor", &NewItemUnlocked::_lockColor)
        .Field("_halfLockColor", &NewItemUnlocked::_halfLockColor)
        .Method("Claim", &NewItemUnlocked::Claim)
        .Check(&NewItemUnlocked::Validate)
        .CheckLinks([](const NewItemUnlocked& s, engine::FieldProblems& p) {
            // These three images are required in both forms, so they are checked before the test
            // of progress; the links after it are required only when the panel is animated.
            RequireSet(static_cast<bool>(s.fillImage), "fillImage", "the bar's filled image", p);
            RequireSet(static_cast<bool>(s.currentItemImage), "currentItemImage",
                       "the image of the newest unlocked truck", p);
            RequireSet(static_cast<bool>(s.newItemImage), "newItemImage",
                       "the image of the next truck", p);
            if (!s.progress)
                return;
            // The animated panel ends in the pop-up: without it an unlock would strand.
            RequireSet(static_cast<bool>(s.newObjectUnlockedPanel), "newObjectUnlockedPanel",
                       "the new-truck pop-up (the animated panel shows it after an unlock)", p);
            RequireSet(static_cast<bool>(s._claimButton), "_claimButton",
                       "the pop-up's claim button", p);
            RequireSet(static_cast<bool>(s.newItemImageOnComplete), "newItemImageOnComplete",
                       "the new truck's image in the pop-up", p);
            RequireSet(static_cast<bool>(s._progressText), "_progressText",
                       "the text that shows what one mission adds", p);
        });
}

void NewItemUnlocked::Validate(const NewItemUnlocked& panel, engine::FieldProblems& problems) {
    const std::vector<int>& steps = panel.unlockNextItemOnLevel;
    if (steps.size() < static_cast<size_t>(kTruckTypeCount))
        problems.Add("unlockNextItemOnLevel",
                     engine::Format("lists {0} entries; entries 1 to {1} are needed (the "
                                    "missions that unlock each truck after the first; entry 0 "
                                    "is not used)",
                                    steps.size(), kTruckTypeCount - 1));
    // Starts at 1 because entry 0 is unused. With {0, 2, 0} only entry 2 is reported; a zero there
    // would otherwise become the divisor of the bar's fraction.
    for (size_t k = 1; k < steps.size(); ++k)
        if (steps[k] <= 0)
            problems.Add(engine::Format("unlockNextItemOnLevel[{0}]", k),
                         engine::Format("is {0}; at least 1 completed mission must unlock "
                                        "truck {1}",
                                        steps[k], k));
    // The finite test is needed beside the sign test because NaN compares false with 0 and would
    // pass as a valid time.
    if (!std::isfinite(panel._fillDuration) || panel._fillDuration < 0)
        problems.Add("_fillDuration", "must be 0 or more seconds");
    if (!std::isfinite(panel._fillDelay) || panel._fillDelay < 0)
        problems.Add("_fillDelay", "must be 0 or more seconds");
}

// Works out where the bar stands from the stored counts and this panel's data. A result with
// usable false must not be drawn; a usable one has either allUnlocked set, or current below the
// last truck, needed of at least 1 and done no higher than needed - 1. Out-of-range values are
// corrected in the result only, and the store is left as it is.
NewItemUnlocked::Standing NewItemUnlocked::ReadStanding(int truckCount) const {
    Standing s;
    if (truckCount < 1) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': no truck icons were given, so the progress cannot be "
            "shown; list one icon per truck in GameData.TruckIcons.",
            gameObject->Path());
        return s;
    }
    const int last = truckCount - 1;
    s.current = CurrentUnlocked();
    if (s.current > last) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': the stored \"{1}\" is {2}, beyond the last truck ({3}); "
            "it is read as {3} (every truck unlocked).",
            gameObject->Path(), kCurrentUnlockedKey, s.current, last);
        s.current = last;
    }
    // With six icons the last index is 5, so a current of 5 ends here. This return must come
    // before the lookup below, as no entry is needed for a truck past the last one.
    s.allUnlocked = s.current >= last;
    if (s.allUnlocked) {
        s.usable = true;
        return s;
    }
    const size_t next = static_cast<size_t>(s.current) + 1;
    // Entry k belongs to truck k, so with truck 2 as the newest, entry 3 is read. Data may reach
    // this point with a short list or a zero, and both are refused here before anything divides by
    // the count.
    if (next >= unlockNextItemOnLevel.size() || unlockNextItemOnLevel[next] <= 0) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': unlockNextItemOnLevel has no count above 0 for truck "
            "{1}, so no mission can fill the bar toward it; give entries 1 to {2} in the "
            "panel's data.",
            gameObject->Path(), next, last);
        return s;
    }
    s.needed = unlockNextItemOnLevel[next];
    s.done = LastValue();
    // With 3 missions needed the highest standing is 2, so a stored 5 is read as 2 and the next
    // step goes from 2/3 to full.
    const float most = static_cast<float>(s.needed - 1);
    if (s.done > most) {
        // A full bar always unlocks at once, so a stored count at or above the goal is
        // one step short of it: the next completed mission unlocks the truck.
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': the stored \"{1}\" is {2}, at or above the {3} missions "
            "truck {4} needs; it is read as {5}.",
            gameObject->Path(), kLastValueKey, s.done, s.needed, next, most);
        s.done = most;
    }
    s.usable = true;
    return s;
}

void NewItemUnlocked::Start() {
    // _claimBound keeps the listener from being added twice, which would run Claim twice for one
    // press. The display-only form never opens the pop-up, so it binds nothing.
    if (!progress || _claimBound)
        return;
    if (engine::Button* claim = _claimButton.Get()) {
        // The listener holds a Ref and looks it up at each press, so a press after the panel is
        // gone does nothing.
        engine::Ref<NewItemUnlocked> self(this);
        claim->onClick.AddListener([self] {
            if (NewItemUnlocked* panel = self.Get())
                panel->Claim();
        });
        _claimBound = true;
    }
}

void NewItemUnlocked::OnEnable() {
    if (progress) {
        // The screen's own enabling may have prepared this opening already (its object
        // wakes before this child does); only an unprepared bar starts empty.
        if (!_prepared)
            SetFill(0);
        return;
    }
    // The display-only form reads the store again at each enabling, so it picks up steps counted
    // since it was last shown.
    ShowDisplayState();
}

// Two kills are needed because the bar tween is bound to this panel and the celebration tweens to
// the icon's transform. The callback is dropped as well, so a closed screen is not called back,
// and clearing _prepared lets the next opening start with an empty bar unless Init has run.
void NewItemUnlocked::OnDisable() {
    // The screen closing mid-sequence ends it here; the step was stored when it began.
    engine::Tween::Kill(this);
    if (engine::Image* icon = newItemImage.Get())
        engine::Tween::Kill(icon->transform);
    _barProgressAction = nullptr;
    _prepared = false;
}

void NewItemUnlocked::ShowDisplayState() {
    // All four marks are switched off first, so that the early returns below leave none showing
    // from an earlier state.
    SetActive(_maxText, false);
    SetActive(_questionMark, false);
    SetActive(_newUnlockMark, false);
    SetActive(_rays, false);
    const GameData* data = GameDataManager::GameData();
    if (data == nullptr) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': no GameData in this run, so there are no truck icons "
            "to show.",
            gameObject->Path());
        return;
    }
    const std::vector<std::string>& icons = data->TruckIcons;
    const Standing s = ReadStanding(static_cast<int>(icons.size()));
    if (!s.usable)
        return;
    if (s.allUnlocked) {
        ShowAllUnlocked(icons);
        return;
    }
    ShowNextTruck(icons, s);
    SetFill(s.done / static_cast<float>(s.needed));
}

// Needs at least one icon, because back() on an empty list is undefined; ReadStanding reports a
// usable standing only when there is one.
void NewItemUnlocked::ShowAllUnlocked(const std::vector<std::string>& icons) {
    SetFill(1);
    SetIcon(currentItemImage, icons.back());
    Tint(currentItemImage, kWhite);
    SetActive(_maxText, true);
    ShowImage(newItemImage, false);
    SetActive(_questionMark, false);
    if (engine::Text* text = _progressText.Get())
        text->gameObject->SetActive(false);
}

// Needs a standing that is usable and not allUnlocked: current is then below the last index, which
// keeps k + 1 inside the list. Besides drawing the pair of trucks, it undoes what Celebrate
// changed, namely the tints, marks and icon scale.
void NewItemUnlocked::ShowNextTruck(const std::vector<std::string>& icons,
                                    const Standing& standing) {
    const size_t k = static_cast<size_t>(standing.current);
    SetActive(_maxText, false);
    SetIcon(currentItemImage, icons[k]);
    SetIcon(newItemImage, icons[k + 1]);
    SetIcon(newItemImageOnComplete, icons[k + 1]);
    ShowImage(newItemImage, true);
    Tint(currentItemImage, kWhite);
    Tint(newItemImage, _lockColor);
    SetActive(_questionMark, true);
    SetActive(_newUnlockMark, false);
    SetActive(_rays, false);
    // The reveal leaves the new truck's icon enlarged; each showing starts it at its size.
    if (engine::Image* icon = newItemImage.Get()) {
        // The tween is stopped before the scale is set, since a running one would overwrite the
        // reset on its next update.
        engine::Tween::Kill(icon->transform);
        icon->transform->SetLocalScale(glm::vec3(1));
    }
    if (engine::Text* text = _progressText.Get()) {
        text->gameObject->SetActive(true);
        // Integer division rounds down: 3 missions show +33% and 8 show +12%. The divisor is at
        // least 1 in a usable standing.
        text->text = "+" + std::to_string(100 / standing.needed) + "%";
    }
}

// A return of true tells the caller that no bar sequence follows, which covers unusable data as
// well as a full set of trucks; in both cases the callback is dropped without being run. On false,
// the caller is expected to call MoveBar once.
bool NewItemUnlocked::Init(const std::vector<std::string>& allIcons,
                           std::function<void()> barProgress) {
    _barProgressAction = std::move(barProgress);
    // Activating can run OnEnable at once, which empties the bar while _prepared is still false.
    // If a parent is still inactive, OnEnable comes later, finds _prepared set and leaves this
    // setup alone.
    gameObject->SetActive(true);
    _prepared = true;
    // Clears the result of the previous completion; otherwise ShowUnlockItemPanel would show the
    // pop-up again for a mission that unlocked nothing.
    _isNewItemUnlocked = false;
    _stepPending = false;
    _icons = allIcons;
    const Standing s = ReadStanding(static_cast<int>(_icons.size()));
    if (!s.usable) {
        // Logged: with no way to count the step the screen goes on without the panel, rather
        // than show a bar that means nothing.
        _barProgressAction = nullptr;
        // Deactivating an active panel runs OnDisable, which also clears _prepared for the next
        // opening.
        gameObject->SetActive(false);
        return true;
    }
    if (s.allUnlocked) {
        Debug::Log("All Items Unlocked");
        _barProgressAction = nullptr;
        ShowAllUnlocked(_icons);
        return true;
    }
    SetFill(0);
    ShowNextTruck(_icons, s);
    _stepPending = true;
    return false;
}

// Counts the prepared step in the store first and animates it afterwards, so the tween only shows
// what is already decided. The store is read again here instead of reusing the numbers Init saw.
void NewItemUnlocked::MoveBar() {
    if (!_stepPending) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': MoveBar was called without Init preparing a step (or a "
            "second time for one completion); one completed mission fills the bar once.",
            gameObject->Path());
        return;
    }
    // Cleared before any other work, so a second call is refused even while the first fill is
    // still running.
    _stepPending = false;
    const Standing s = ReadStanding(static_cast<int>(_icons.size()));
    if (!s.usable || s.allUnlocked) {
        // Nothing is left to animate, yet the caller is waiting for its callback, so the sequence
        // is ended rather than just left.
        EndSequence();
        return;
    }
    const float needed = static_cast<float>(s.needed);
    // With 4 missions needed and 2 done, the bar runs from 0.5 to 0.75. With 3 done it runs from
    // 0.75 to 1, and 3 + 1 >= 4 makes this the unlocking step.
    const float from = s.done / needed;
    const float to = (s.done + 1) / needed;
    const bool unlocks = s.done + 1 >= needed;

    // The step is the player's the moment it starts, before the bar shows it.
    bool unlocked = false;
    // On the unlocking step the count is not written as needed; StoreUnlock sets it back to 0 for
    // the following truck.
    if (unlocks)
        unlocked = StoreUnlock(s.current + 1);
    else
        SetLastValue(s.done + 1);

    SetFill(from);
    // The tween callbacks hold a Ref instead of the bare pointer, because the panel may be
    // destroyed before they run.
    engine::Ref<NewItemUnlocked> self(this);
    engine::Tween::Float(this, from, to, _fillDuration,
                         [self](float value) {
                             if (NewItemUnlocked* panel = self.Get())
                                 panel->SetFill(value);
                         })
        .SetDelay(_fillDelay)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .OnComplete([self, unlocked] {
            NewItemUnlocked* panel = self.Get();
            if (panel == nullptr)
                return;
            // Tests whether the unlock was stored, not whether the bar is full: after a refused
            // write the bar still fills, but the sequence ends with no celebration.
            if (unlocked)
                panel->Celebrate();
            else
                panel->EndSequence();
        });
}

bool NewItemUnlocked::StoreUnlock(int truck) {
    // The progress and the garage's count change together or not at all: a kill between
    // them would leave a truck unlocked on the bar but missing from the garage.
    engine::PrefsTransaction step(GameRun::Prefs("NewItemUnlocked"));
    SetCurrentUnlocked(truck);
    SetLastValue(0);
    // The garage keeps its own count, which is raised by one from its present value rather than
    // set to the truck number; SetUnlockedTrucks limits it to 0..5.
    GarageController::SetUnlockedTrucks(GarageController::UnlockedTrucks() + 1);
    if (!step.Commit()) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': truck {1} could not be stored as unlocked (the "
            "preference store refused the write); the bar stays full and the next completed "
            "mission unlocks it.",
            gameObject->Path(), truck);
        return false;
    }
    // Selection and flag change only after the commit, so a refused write neither selects a new
    // truck nor opens the pop-up. The count is read back so that the selection follows the value
    // actually stored.
    GarageController::SetCurrentSelectedTruck(GarageController::UnlockedTrucks());
    _isNewItemUnlocked = true;
    return true;
}

// Plays the reveal in two chained tweens, a short punch and then growth to kRevealScale, and calls
// EndSequence when the second completes. The icon stays enlarged until ShowNextTruck resets it.
void NewItemUnlocked::Celebrate() {
    Miral_HapticFeedBack::GenerateVibration(engine::sdk::HapticPreset::Success);
    Tint(currentItemImage, _halfLockColor);
    Tint(newItemImage, kWhite);
    SetActive(_questionMark, false);
    SetActive(_newUnlockMark, true);
    SetActive(_rays, true);
    engine::Image* icon = newItemImage.Get();
    if (icon == nullptr) {
        // Without an icon there is no tween whose completion could end the sequence, so it is
        // ended here; otherwise the caller would wait for good.
        EndSequence();
        return;
    }
    engine::Transform* t = icon->transform;
    engine::Ref<NewItemUnlocked> self(this);
    engine::Tween::PunchScale(t, glm::vec3(kPunch), kPunchSeconds, 1, 1)
        .SetEase(engine::Ease::Linear)
        .SetUnscaled()
        .OnComplete([self, t] {
            NewItemUnlocked* panel = self.Get();
            if (panel == nullptr)
                return;
            engine::Tween::Scale(t, kRevealScale, kRevealSeconds)
                .SetEase(engine::Ease::OutBack)
                .SetUnscaled()
                .OnComplete([self] {
                    if (NewItemUnlocked* p = self.Get())
                        p->EndSequence();
                });
        });
}

// The callback is moved to a local and the member cleared before the call. It therefore runs at
// most once, and if it calls Init again, the new callback stored there is not wiped out
// afterwards.
void NewItemUnlocked::EndSequence() {
    std::function<void()> done = std::move(_barProgressAction);
    _barProgressAction = nullptr;
    if (done)
        done();
}

// CLAIMCOMPLETE is run on each path: at once when nothing was unlocked or no pop-up is linked,
// otherwise when Claim is called. This has to follow MoveBar, which decides the flag through
// StoreUnlock.
void NewItemUnlocked::ShowUnlockItemPanel(std::function<void()> claimComplete) {
    _onClaimAction = std::move(claimComplete);
    if (!_isNewItemUnlocked) {
        std::function<void()> claimed = std::move(_onClaimAction);
        _onClaimAction = nullptr;
        if (claimed)
            claimed();
        return;
    }
    if (!newObjectUnlockedPanel) {
        Debug::LogErrorFormat(
            "NewItemUnlocked on '{0}': a truck was unlocked but newObjectUnlockedPanel names "
            "no pop-up; the game goes on without it.",
            gameObject->Path());
        // Claim runs the stored action and then tries to hide the pop-up, which does nothing here
        // because the link is empty.
        Claim();
        return;
    }
    newObjectUnlockedPanel->SetActive(true);
}

// The action is taken out before it runs, so a second press finds none and only hides the pop-up
// again. Hiding comes last, after whatever the action does.
void NewItemUnlocked::Claim() {
    std::function<void()> action = std::move(_onClaimAction);
    _onClaimAction = nullptr;
    if (action)
        action();
    SetActive(newObjectUnlockedPanel, false);
}

// Takes a fraction from 0 to 1. The callers in this class keep to that range because done never
// exceeds needed - 1 and a step adds 1.
void NewItemUnlocked::SetFill(float value) {
    if (engine::Image* fill = fillImage.Get())
        fill->SetFillAmount(value);
}

}  // namespace game
